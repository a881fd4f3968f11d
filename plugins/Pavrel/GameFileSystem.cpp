/*
 * Finds one game's files in its pak archives first, then as loose files in its search folders,
 * last added first. Each loose path is tried as given and then with its letter case as found on
 * disk. Listings walk every folder recursively, then every archive, and append names relative to
 * the search folder being scanned. m_scanFolder tells ScanDirectory which folder is that root, so
 * it must be set before each scan.
 */
#include "plugins/Pavrel/GameFileSystem.h"

#include "core/GameFilePath.h"
#include "core/common/PathFunctions.h"
#include "plugins/Pavrel/DiskFile.h"
#include "plugins/Pavrel/FolderEntries.h"
#include "plugins/Pavrel/WildcardMatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
std::string WithForwardSlashes(const char* name)
{
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string NormalizedSlashes(const std::string& path)
{
    // Sized for the path and its zero, then cut back to the text qe_path_normalize_slashes wrote.
    std::string out(path.size() + 1, '\0');
    qe_path_normalize_slashes(path.c_str(), out.data());
    out.resize(strlen(out.c_str()));
    return out;
}
} // namespace

RE_GameFileSystem::RE_GameFileSystem(const char* gameFolder, const char* modFolder, const char* baseFolder)
{
    AddSearchFolder(gameFolder, baseFolder);
    // The mod folder is added only when it differs from the base folder, letter case aside, so a
    // mod named "VALVE" is not searched twice.
    if (strcasecmp(modFolder, baseFolder) != 0)
        AddSearchFolder(gameFolder, modFolder);
}

void RE_GameFileSystem::AddSearchFolder(const char* gameFolder, const char* folder)
{
    // Game data made on Windows mixes case: the folder is taken as it is on the disk.
    const std::string path = QTE_FindGameFilePath((std::string(gameFolder) + "/" + folder).c_str());
    m_searchFolders.push_back(path);
    // Set before the pak scan, so the archive names found are relative to this folder.
    m_scanFolder = m_searchFolders.size() - 1;
    RE_FileNameList archives;
    ScanDirectory(archives, path, "*.pak");
    for (const re_file_name_s& archive : archives)
        m_archives.push_back(
            std::make_unique<RE_PakFile>(NormalizedSlashes(path + "/" + archive.name).c_str()));
}

void* RE_GameFileSystem::LoadFile(const char* name, int32_t* size)
{
    *size = 0;
    const std::string relative = WithForwardSlashes(name);
    // Archives are tried in the order added, so a base-folder archive answers before a mod-folder
    // one, and any archive before a loose file.
    for (const std::unique_ptr<RE_PakFile>& archive : m_archives)
    {
        if (void* bytes = archive->LoadFile(relative.c_str(), size))
            return bytes;
    }
    // Walking backwards makes the mod folder's loose file win over the base folder's.
    for (size_t i = m_searchFolders.size(); i-- > 0;)
    {
        const std::string path = m_searchFolders[i] + "/" + relative;
        if (void* bytes = RE_ReadDiskFile(path, size))
            return bytes;
        const std::string found = QTE_FindGameFilePath(path.c_str());
        // The second read is tried only when case correction produced a different path.
        if (found != path)
        {
            if (void* bytes = RE_ReadDiskFile(found, size))
                return bytes;
        }
    }
    return nullptr;
}

void RE_GameFileSystem::FreeFile(void* bytes)
{
    free(bytes);
}

void RE_GameFileSystem::ListFiles(RE_FileNameList& list, const char* pattern)
{
    for (size_t i = 0; i < m_searchFolders.size(); ++i)
    {
        m_scanFolder = i;
        ScanDirectory(list, m_searchFolders[i], pattern);
    }
    for (const std::unique_ptr<RE_PakFile>& archive : m_archives)
        archive->ListFiles(list, pattern);
}

void RE_GameFileSystem::ScanDirectory(RE_FileNameList& list, const std::string& folder, const char* pattern)
{
    const std::string& root = m_searchFolders[m_scanFolder];
    for (const RE_FolderEntry& entry : RE_SortedFolderEntries(folder))
    {
        const std::string path = folder + "/" + entry.name;
        if (entry.folder)
        {
            // Subfolders keep the same root, so a name keeps its folder part: root/maps/a.bsp is
            // listed as maps/a.bsp.
            ScanDirectory(list, path, pattern);
            continue;
        }
        // The pattern is matched against the file name alone, never the relative path.
        if (!WildcardMatch(entry.name.c_str(), pattern))
            continue;
        // The path below the search folder, without the separator after it.
        const std::string relative =
            path.size() > root.size() + 1 ? path.substr(root.size() + 1) : std::string();
        RE_AppendFileName(list, NormalizedSlashes(relative).c_str());
    }
}
