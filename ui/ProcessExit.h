#pragma once

#include <string>

// The process exit handler: shows the held fatal message, if any, and ends the process with 666. Exit
// handlers run on the thread that ended the process, where no window can be made, so once the forms
// exist the panic window runs in a process of its own (the editor's executable with `--panic`, the
// message on its standard input) and this one waits for it. Before that, or on the offscreen platform,
// the message goes to standard error.
void ShowPanicOnExit();

// Called by the editor's entry before the start-up chain: a fatal error before the forms exist (a damaged
// data archive, no image library) then also shows the panic window, the running executable with `--panic`
// on the platform the environment names, when there is a display to show it on.
void QTE_AllowEarlyPanicWindow();

// Set once the panic window has been made, on the GUI thread: records the application's platform and
// the executable to run with `--panic` (empty: the running one).
void QTE_SetPanicFormsReady(bool ready, const std::string& executable = {});
