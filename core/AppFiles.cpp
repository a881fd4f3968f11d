/*
 * Holds the program folder and the launch folder as function-local statics, builds paths under the
 * program folder, and creates folders there. The program folder is looked up from the executable
 * on first use and may then be replaced. QTE_RecordLaunchDirectory must run before anything
 * changes the working folder.
 */
#include "core/AppFiles.h"

#include "core/ConsoleOutput.h"
#include "platform/ExecutablePath.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t PATH_BUFFER_SIZE = 260;

// Initialised on the first call, so QTE_SetAppDirectory still runs the executable lookup once
// before overwriting the result.
std::string& AppDirectory()
{
    static std::string directory = platform::ExecutableDirectory();
    return directory;
}

std::string& LaunchDirectory()
{
    static std::string directory;
    return directory;
}

// True only for a component that is exactly two dots: "..." and "..a" pass.
bool IsParentComponent(const char* start, const char* end)
{
    return end - start == 2 && start[0] == '.' && start[1] == '.';
}
} // namespace

const std::string& QTE_GetAppDirectory()
{
    return AppDirectory();
}

void QTE_SetAppDirectory(const std::string& directory)
{
    AppDirectory() = directory;
}

const std::string& QTE_GetLaunchDirectory()
{
    return LaunchDirectory();
}

void QTE_RecordLaunchDirectory()
{
    LaunchDirectory() = platform::CurrentDirectory();
}

std::string QTE_AppFilePath(const char* name)
{
    return AppDirectory() + "/" + name;
}

FILE* QTE_OpenAppFile(const char* name, const char* mode)
{
    std::string path = QTE_AppFilePath(name);
    // A read mode on a missing file returns null without calling fopen; write and append modes go
    // straight to fopen.
    if (mode[0] == 'r' && access(path.c_str(), F_OK) != 0)
        return nullptr;
    return fopen(path.c_str(), mode);
}

void QTE_EnsureAppDirectory(const char* name)
{
    std::string path = QTE_AppFilePath(name);
    struct stat info;
    // Anything already at the path, file or folder, counts as done; a failing mkdir is not
    // reported.
    if (stat(path.c_str(), &info) == 0)
        return;
    mkdir(path.c_str(), 0755);
}

bool QTE_CreatePathDirectories(const char* relativePath)
{
    size_t length = strlen(relativePath);
    // The copy below needs room for the terminator in 260 bytes, so 259 bytes is the longest path
    // accepted.
    if (length >= PATH_BUFFER_SIZE)
    {
        QTE_Printf("QTE_CreatePathDirectories(): слишком длинный путь %.64s...", relativePath);
        return false;
    }
    // Names come from downloaded packages: nothing may reach outside the program folder.
    if (relativePath[0] == '/' || relativePath[0] == '\\')
    {
        QTE_Printf("QTE_CreatePathDirectories(): недопустимый путь %s", relativePath);
        return false;
    }
    const char* componentStart = relativePath;
    // Each component, ended by either slash kind or by the end, is checked; "a/../b" is refused at
    // its second component.
    for (const char* p = relativePath;; ++p)
    {
        if (*p == '/' || *p == '\\' || *p == '\0')
        {
            if (IsParentComponent(componentStart, p))
            {
                QTE_Printf("QTE_CreatePathDirectories(): недопустимый путь %s", relativePath);
                return false;
            }
            if (*p == '\0')
                break;
            componentStart = p + 1;
        }
    }

    char buffer[PATH_BUFFER_SIZE];
    memcpy(buffer, relativePath, length + 1);
    // From here only '/' separates folders; a path without one needs no folder.
    const char* firstSlash = strchr(buffer, '/');
    if (!firstSlash)
        return true;
    // Each later '/' is cut to end the string, that prefix is created and the slash restored,
    // shorter prefixes first: "a/b/c/d" makes "a/b", then "a/b/c".
    for (char* p = buffer + (firstSlash - buffer) + 1; *p; ++p)
    {
        if (*p != '/')
            continue;
        *p = '\0';
        QTE_EnsureAppDirectory(buffer);
        *p = '/';
    }
    return true;
}
