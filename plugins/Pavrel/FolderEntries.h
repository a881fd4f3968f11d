#pragma once

#include <string>
#include <vector>

struct RE_FolderEntry
{
    std::string name;
    bool folder;
};

// The folder's entries in byte order of their names, without those beginning with '.'; a symbolic
// link to a file is a file, a link to a folder counts as neither file nor folder. A folder that cannot
// be read has no entries.
std::vector<RE_FolderEntry> RE_SortedFolderEntries(const std::string& folder);
