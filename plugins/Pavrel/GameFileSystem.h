#pragma once

#include "plugins/Pavrel/FileSystem.h"
#include "plugins/Pavrel/PakFile.h"

#include <memory>
#include <string>
#include <vector>

// The game's files: the base game's folder and the mod folder, and every PACK archive under either. A
// file is looked up in the archives first, in the order they were opened (the base game's before the
// mod's), then loose in the folders from the mod's back to the base game's. Names are game-relative; a
// '\' in them is a '/'. Folders are scanned in byte order of their entries, skipping names that begin
// with '.' and never entering a symbolic link to a folder, so the archives' order is the same on every
// machine.
class RE_GameFileSystem : public RE_FileSystem
{
public:
    // base is the base game's folder name ("valve"); the mod folder is searched only when its name
    // differs from it regardless of letter case.
    RE_GameFileSystem(const char* gameFolder, const char* modFolder, const char* baseFolder);

    void* LoadFile(const char* name, int32_t* size) override;
    void FreeFile(void* bytes) override;
    void ListFiles(RE_FileNameList& list, const char* pattern) override;

    // Appends, below the folder and at all depths, the files whose own name matches the pattern, as
    // paths relative to the search folder at the scan index.
    void ScanDirectory(RE_FileNameList& list, const std::string& folder, const char* pattern);

    // In the order added; paths are never cut, since a cut path would open another file.
    const std::vector<std::string>& SearchFolders() const { return m_searchFolders; }
    // In the order opened.
    const std::vector<std::unique_ptr<RE_PakFile>>& Archives() const { return m_archives; }

private:
    void AddSearchFolder(const char* gameFolder, const char* folder);

    std::vector<std::string> m_searchFolders;
    std::vector<std::unique_ptr<RE_PakFile>> m_archives;
    size_t m_scanFolder = 0;
};
