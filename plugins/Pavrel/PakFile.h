#pragma once

#include "core/common/MiniVector.h"
#include "plugins/Pavrel/FileNameList.h"

#include <cstdint>
#include <string>

// One directory entry of a PACK archive as kept: the stored name up to its zero, the ElfHash of that
// name, and where the data lies.
struct re_pak_entry_s
{
    char name[56];
    uint32_t nameHash;
    int32_t offset;
    int32_t length;
};

// A Quake PACK archive of the game. Only the directory is kept; the file is opened again for each read.
// An archive that cannot be opened or whose header or directory is damaged is refused with a message
// and holds no entries.
class RE_PakFile
{
public:
    explicit RE_PakFile(const char* path);

    const std::string& Path() const { return m_path; }
    const MiniVector<re_pak_entry_s>& Entries() const { return m_entries; }

    // The data of the first entry whose name hash equals the name's (names are compared by hash alone),
    // in a new block freed with free; null with *size 0 when there is none or it cannot be read whole.
    void* LoadFile(const char* name, int32_t* size) const;
    // Appends the stored names of the entries whose base name and extension match the pattern.
    void ListFiles(RE_FileNameList& list, const char* pattern) const;

private:
    bool ReadDirectory();

    std::string m_path;
    MiniVector<re_pak_entry_s> m_entries;
};
