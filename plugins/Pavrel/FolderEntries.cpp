/*
 * Lists one folder through std::filesystem with error codes, so an unreadable folder or entry ends
 * the listing without throwing, and sorts the entries by the bytes of their names.
 */
#include "plugins/Pavrel/FolderEntries.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

std::vector<RE_FolderEntry> RE_SortedFolderEntries(const std::string& folder)
{
    std::vector<RE_FolderEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // increment(error) stops the loop at the first failed step and keeps the entries found so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        // The entry's type comes with the listing; only a link is looked up, and only a link to a file
        // is taken.
        std::error_code typeError;
        if (it->is_symlink(typeError))
        {
            // For a link, is_regular_file follows the link to its target. A link to a folder
            // matches neither branch and is dropped, so scans never recurse through linked
            // folders.
            if (it->is_regular_file(typeError))
                entries.push_back({std::move(name), false});
        }
        else if (it->is_directory(typeError))
            entries.push_back({std::move(name), true});
        else if (it->is_regular_file(typeError))
            entries.push_back({std::move(name), false});
    }
    std::sort(entries.begin(), entries.end(),
              [](const RE_FolderEntry& a, const RE_FolderEntry& b)
              { return strcmp(a.name.c_str(), b.name.c_str()) < 0; });
    return entries;
}
