#pragma once

#include <string>

// How the process ends once the updater has started. At start-up nothing else runs yet and the exit
// handlers may run; after the shutdown chain everything is written and freed, and the process ends at
// once, before the updater ends it by its id.
enum class QTE_PendingUpdateExit
{
    AtStartUp,
    AfterShutdown
};

// True when a whole downloaded update waits in the program folder's temp_downloads.
bool QTE_IsUpdatePending();
// True while a download run has not brought every file it queued into temp_downloads.
bool QTE_IsUpdateIncomplete();
// Marks temp_downloads (made when missing) as holding an incomplete set, or takes the mark away once
// every file has arrived.
void QTE_MarkUpdateIncomplete(bool incomplete);
// Empties temp_downloads before a new download, so that no file of an earlier set stays beside the new
// one. The answer is empty, or says what could not be removed.
std::string QTE_ClearUpdateDownloads();

// When a whole downloaded update waits in the program folder's temp_downloads, starts the updater beside
// the executable with the editor's process id and executable path, in the program folder, and ends the
// process with exit code 0. Returns when no update is pending (the answer is empty), when the download is
// incomplete (the folder is kept for a later complete download) or when the updater could not start: the
// answer is then the console line that says so, for the caller to print once the logs may be written; the
// editor goes on rather than end at every start.
std::string QTE_CheckPendingUpdate(QTE_PendingUpdateExit exit = QTE_PendingUpdateExit::AtStartUp);

// The updates window's restart: the editor ends through its whole shutdown and then hands the update to
// the updater.
void QTE_RequestUpdateAtExit(bool requested);
// At the very end of the process, after the shutdown chain: starts the updater when it was asked for.
void QTE_StartRequestedUpdate();
