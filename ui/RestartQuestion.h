#pragma once

#include <string>
#include <vector>

// Changes the running editor cannot take over end with the restart question, No its default (an Enter
// meant for a map restarts nothing). Yes closes the main window
// and records a restart that the entry function carries out once the shutdown chain has written the
// editor's files, so the new instance reads them; No marks the main window's caption.
void QTE_AskRestart();

// Whether a restart is recorded; a close of the main window that a map's question cancels drops it.
bool QTE_IsRestartRequested();

// Starts a program (argv[0] the executable) in the working folder; 0, or the errno that kept it from
// starting.
using QTE_ProgramStarter = int (*)(const std::vector<std::string>& argv, const std::string& workingDirectory);

// After the shutdown chain: when a restart is recorded, starts the editor's own executable without
// arguments in the program folder through the starter (null: the platform's, input from /dev/null). A
// failure goes to standard error: the logs are closed by then.
void QTE_StartRequestedRestart(QTE_ProgramStarter starter = nullptr);
