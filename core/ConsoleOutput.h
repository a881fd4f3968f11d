#pragma once

#include <cstdarg>

// Size of each line buffer and of the fatal-message buffer; a longer line is cut.
constexpr int QTE_LINE_BUFFER_SIZE = 32768;

// The general printer: conlog.txt, the console window's pane and the main window's pane.
void QTE_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments already taken, for callers that are variadic themselves.
void QTE_VPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// The console's own printer: conlog.txt and the console window's pane.
void ConPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs the message, holds it for the exit handler and ends the process with exit code 666.
[[noreturn]] void QTE_FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The held fatal message; its first byte is zero while no fatal error has happened.
const char* QTE_GetFatalMessage();

constexpr int QTE_FATAL_EXIT_CODE = 666;
