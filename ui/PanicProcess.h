#pragma once

// The first argument of the panic window's process.
constexpr const char* QTE_PANIC_ARGUMENT = "--panic";

// The panic window's process (`qte --panic`, with Qt's own arguments such as -platform after it): reads
// the fatal message from standard input, makes the application in the style "Carbon" and shows the
// message in the panic window. Its button, its closing and SIGTERM (the quit request) each end the
// process with 666.
[[noreturn]] void QTE_RunPanicProcess(int argc, char** argv);
