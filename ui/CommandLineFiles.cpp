/*
 * Opens each command-line argument that names a .tqm map. A relative path is joined to the launch
 * directory, and an overlong path is reported and skipped. The rest go to QTE_OpenMap in argument
 * order.
 */
#include "ui/CommandLineFiles.h"

#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "document/DocumentOpenShell.h"

#include <strings.h>

namespace
{
// A map's path fills a 256-byte field with its zero.
constexpr size_t MAX_MAP_PATH = 255;

bool HasMapExtension(const std::string& argument)
{
    // The dot must come after the last slash, so "a.b/map" fails and "maps/x.TQM" passes; an empty
    // argument has no dot, so argument[0] below is in range.
    const size_t dot = argument.rfind('.');
    const size_t slash = argument.rfind('/');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
           strcasecmp(argument.c_str() + dot, ".tqm") == 0;
}
} // namespace

void QTE_OpenCommandLineFiles(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
    {
        if (!HasMapExtension(argument))
            continue;
        // The working folder is the program folder by now.
        const std::string path = argument[0] == '/' ? argument : QTE_GetLaunchDirectory() + "/" + argument;
        if (path.size() > MAX_MAP_PATH)
        {
            QTE_Printf("OpenCommandLineFiles(): путь длиннее %zu байт пропущен: %s", MAX_MAP_PATH,
                       path.c_str());
            continue;
        }
        QTE_OpenMap(path.c_str(), nullptr);
    }
}
