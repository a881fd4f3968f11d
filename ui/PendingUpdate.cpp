/*
 * The update state lives in the file system: the folder temp_downloads, plus a mark file inside
 * it. A folder holding the mark is an incomplete download; a folder without it is a pending
 * update. Downloading sets the mark and clears it at the end. The check starts the updater and
 * ends the process, and the at-exit request defers that check to the very end of the process.
 */
#include "ui/PendingUpdate.h"

#include "core/AppFiles.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{
// A dot-name, which the updater never copies.
const char INCOMPLETE_MARK[] = "temp_downloads/.incomplete";

bool g_updateAtExit = false;
} // namespace

bool QTE_IsUpdateIncomplete()
{
    struct stat info;
    // Only existence is tested: anything at that path counts as the mark.
    return stat(QTE_AppFilePath(INCOMPLETE_MARK).c_str(), &info) == 0;
}

bool QTE_IsUpdatePending()
{
    struct stat info;
    // Pending needs a real directory and no mark, so a plain file named temp_downloads does not
    // count.
    return stat((QTE_GetAppDirectory() + "/temp_downloads").c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           !QTE_IsUpdateIncomplete();
}

void QTE_MarkUpdateIncomplete(bool incomplete)
{
    if (!incomplete)
    {
        // Removing a mark that is not there just fails, and the result is not checked.
        remove(QTE_AppFilePath(INCOMPLETE_MARK).c_str());
        return;
    }
    // The folder is made first, so the mark has a place to go.
    QTE_EnsureAppDirectory("temp_downloads");
    if (FILE* mark = QTE_OpenAppFile(INCOMPLETE_MARK, "wb"))
        fclose(mark);
}

std::string QTE_ClearUpdateDownloads()
{
    std::error_code failure;
    std::filesystem::remove_all(QTE_AppFilePath("temp_downloads"), failure);
    // The error_code overload reports failure instead of throwing. remove_all on a missing folder
    // is not a failure, so the answer is then empty.
    return failure ? "Не удалось очистить temp_downloads от прежней загрузки: " + failure.message() : "";
}

std::string QTE_CheckPendingUpdate(QTE_PendingUpdateExit exitKind)
{
    if (QTE_IsUpdateIncomplete())
        return "QTE_CheckPendingUpdate(): загрузка обновления не завершена, оно не применяется; "
               "temp_downloads оставлен до полной загрузки";
    if (!QTE_IsUpdatePending())
        return {};
    const std::string folder = QTE_GetAppDirectory();
    const std::string updater = folder + "/Trellum";
    pid_t child = 0;
    // The updater gets this process's id and the executable's path. A non-zero result is an error
    // number, which strerror turns into text below.
    const int failed = platform::StartProgram({updater, std::to_string(getpid()), platform::ExecutablePath()},
                                              folder, false, &child);
    if (!failed)
    {
        if (exitKind == QTE_PendingUpdateExit::AtStartUp)
            exit(0);
        // The shutdown has written and freed everything; the updater ends this process by its id.
        fflush(nullptr);
        // Output is flushed by hand, because _exit skips exit handlers, destructors and stdio
        // flushing.
        _exit(0);
    }
    return "QTE_CheckPendingUpdate(): не удалось запустить программу обновления " + updater + ": " +
           strerror(failed);
}

void QTE_RequestUpdateAtExit(bool requested)
{
    g_updateAtExit = requested;
}

void QTE_StartRequestedUpdate()
{
    if (!g_updateAtExit)
        return;
    // The flag is cleared first, so a second call does nothing.
    g_updateAtExit = false;
    // The console is shut down by now.
    const std::string failure = QTE_CheckPendingUpdate(QTE_PendingUpdateExit::AfterShutdown);
    if (!failure.empty())
        fprintf(stderr, "%s\n", failure.c_str());
}
