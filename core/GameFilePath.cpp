#include "core/GameFilePath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace
{
bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The entry of the folder whose name equals the component regardless of case; empty when none does.
std::string MatchInFolder(const std::string& folder, const std::string& component)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (dirent* entry = readdir(dir))
    {
        if (strcasecmp(entry->d_name, component.c_str()) == 0)
        {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}
} // namespace

std::string QTE_FindGameFilePath(const char* path)
{
    std::string written(path);
    for (char& c : written)
    {
        if (c == '\\')
            c = '/';
    }
    if (written.empty() || Exists(written))
        return written;

    // Component by component: the folder found so far, then the next name as it is or in another case.
    std::string found = written[0] == '/' ? "/" : "";
    size_t start = found.size();
    while (start < written.size())
    {
        size_t end = written.find('/', start);
        if (end == std::string::npos)
            end = written.size();
        std::string component = written.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string candidate = found + component;
        if (!Exists(candidate))
        {
            std::string match = MatchInFolder(found, component);
            if (match.empty())
                return written;
            candidate = found + match;
        }
        found = candidate;
        if (end < written.size())
            found += '/';
    }
    return found;
}
