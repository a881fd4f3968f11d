#pragma once

// The editor process from its entry to the end of its message loop: the panic window's own process when
// asked for, else the start-up chain, the application with its style, the forms, the main window shown
// maximised and disabled until the plug-ins are loaded, the message loop, then the shutdown chain before
// the forms go. An exception that escapes the application's life ends the process with 666.
int QTE_EditorMain(int argc, char** argv);
