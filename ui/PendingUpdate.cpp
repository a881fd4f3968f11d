#include "ui/PendingUpdate.h"

#include "core/AppFiles.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramStart.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

std::string QTE_CheckPendingUpdate()
{
    const std::string folder = QTE_GetAppDirectory();
    struct stat info;
    if (stat((folder + "/temp_downloads").c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    const std::string updater = folder + "/Trellum";
    pid_t child = 0;
    const int failed = platform::StartProgram({updater, std::to_string(getpid()), platform::ExecutablePath()},
                                              folder, false, &child);
    if (!failed)
        exit(0);
    return "QTE_CheckPendingUpdate(): не удалось запустить программу обновления " + updater + ": " +
           strerror(failed);
}
