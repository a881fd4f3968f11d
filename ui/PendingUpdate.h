#pragma once

#include <string>

// How the process ends once the updater has started. At start-up nothing else runs yet and the exit
// handlers may run; from the running editor, threads are still drawing, loading and downloading, so the
// process ends without running anything of theirs.
enum class QTE_PendingUpdateExit
{
    AtStartUp,
    FromRunningEditor
};

// True when a downloaded update waits in the program folder's temp_downloads.
bool QTE_IsUpdatePending();

// When a downloaded update waits in the program folder's temp_downloads, starts the updater beside the
// executable with the editor's process id and executable path, in the program folder, and ends the
// process with exit code 0 without the shutdown chain. Returns when no update is pending (the answer is
// empty) or when the updater could not start: the answer is then the console line that says so, for the
// caller to print once the logs may be written; the editor goes on rather than end at every start.
std::string QTE_CheckPendingUpdate(QTE_PendingUpdateExit exit = QTE_PendingUpdateExit::AtStartUp);
