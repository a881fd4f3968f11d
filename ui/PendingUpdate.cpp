#include "ui/PendingUpdate.h"

#include "core/AppFiles.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool QTE_IsUpdatePending()
{
    struct stat info;
    return stat((QTE_GetAppDirectory() + "/temp_downloads").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string QTE_CheckPendingUpdate(QTE_PendingUpdateExit exitKind)
{
    if (!QTE_IsUpdatePending())
        return {};
    const std::string folder = QTE_GetAppDirectory();
    const std::string updater = folder + "/Trellum";
    pid_t child = 0;
    const int failed = platform::StartProgram({updater, std::to_string(getpid()), platform::ExecutablePath()},
                                              folder, false, &child);
    if (!failed)
    {
        if (exitKind == QTE_PendingUpdateExit::AtStartUp)
            exit(0);
        // The console log is closed after every line; only the standard streams hold anything back.
        fflush(nullptr);
        _exit(0);
    }
    return "QTE_CheckPendingUpdate(): не удалось запустить программу обновления " + updater + ": " +
           strerror(failed);
}
