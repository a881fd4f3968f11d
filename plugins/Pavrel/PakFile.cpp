/*
 * Reads a PACK archive's 12-byte header and its 64-byte directory entries once, at construction,
 * checking every offset and length against the real file size, and keeps only the entries.
 * LoadFile finds an entry by name hash and opens the file again to read that entry's bytes.
 * ListFiles filters the entries by base name and extension. A directory that fails any check is
 * dropped whole, so the archive then holds no entries.
 */
#include "plugins/Pavrel/PakFile.h"

#include "core/common/ByteReader.h"
#include "core/common/ElfHash.h"
#include "core/common/PathFunctions.h"
#include "plugins/Pavrel/WildcardMatch.h"
#include "plugins/mapframe/MapPluginApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace
{
// Header: a four-byte magic, then the directory's offset and length as int32. Each entry: a
// 56-byte name, then the data's offset and length as int32.
constexpr size_t HEADER_SIZE = 12;
constexpr size_t ENTRY_SIZE = 64;
constexpr size_t ENTRY_NAME_SIZE = 56;

struct FileCloser
{
    void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool LiesInside(int64_t offset, int64_t length, int64_t total)
{
    // Written as length <= total - offset so that no sum can overflow; offset 100, length 50 and
    // total 120 fail because 50 > 20.
    return offset >= 0 && length >= 0 && offset <= total && length <= total - offset;
}

bool ReadAt(FILE* file, int64_t offset, void* out, size_t count)
{
    // A short read counts as a failure.
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && fread(out, 1, count, file) == count;
}
} // namespace

RE_PakFile::RE_PakFile(const char* path) : m_path(path)
{
    // ReadDirectory may have stored some entries before a later one failed; clearing them keeps
    // the archive all or nothing.
    if (!ReadDirectory())
        m_entries.clear();
}

bool RE_PakFile::ReadDirectory()
{
    File file(fopen(m_path.c_str(), "rb"));
    struct stat info;
    // Only regular files pass, so st_size is a real length for the bounds checks below.
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
    {
        PluginPrintf("RE_PakFile(): файл %s не открывается!", m_path.c_str());
        return false;
    }
    const char* const badDirectory = "RE_PakFile(): файл %s имеет неправильное описание файлов!";
    const int64_t fileSize = info.st_size;
    uint8_t headerBytes[HEADER_SIZE];
    if (fileSize < static_cast<int64_t>(HEADER_SIZE) || !ReadAt(file.get(), 0, headerBytes, HEADER_SIZE))
    {
        PluginPrintf(badDirectory, m_path.c_str());
        return false;
    }
    ByteReader header(headerBytes, sizeof(headerBytes));
    char magic[4];
    header.readBytes(magic, sizeof(magic));
    // The 12 bytes read hold exactly the magic and the two int32 fields, so each read finds its
    // data.
    const int32_t directoryOffset = *header.read<int32_t>();
    const int32_t directoryLength = *header.read<int32_t>();
    if (memcmp(magic, "PACK", sizeof(magic)) != 0)
    {
        PluginPrintf(
            "RE_PakFile(): файл %s имеет неправильную сигнатуру(поврежденный/неподерживаемый формат)!",
            m_path.c_str());
        return false;
    }
    // The directory lies inside the file, which also bounds the memory it takes.
    if (directoryLength % static_cast<int32_t>(ENTRY_SIZE) != 0 ||
        !LiesInside(directoryOffset, directoryLength, fileSize))
    {
        PluginPrintf(badDirectory, m_path.c_str());
        return false;
    }
    // The checks above bound this allocation by the file size and make it a whole number of
    // entries; a length of 128 holds two.
    std::vector<uint8_t> bytes(static_cast<size_t>(directoryLength));
    if (!ReadAt(file.get(), directoryOffset, bytes.data(), bytes.size()))
    {
        PluginPrintf(badDirectory, m_path.c_str());
        return false;
    }
    ByteReader directory(bytes.data(), bytes.size());
    const size_t count = bytes.size() / ENTRY_SIZE;
    m_entries.reserve(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        re_pak_entry_s entry;
        directory.readBytes(entry.name, ENTRY_NAME_SIZE);
        entry.offset = *directory.read<int32_t>();
        entry.length = *directory.read<int32_t>();
        // The name must end with a zero within its 56 bytes, so hashing and later string use stay
        // inside the entry; the entry's data must lie inside the file.
        if (!memchr(entry.name, '\0', ENTRY_NAME_SIZE) || !LiesInside(entry.offset, entry.length, fileSize))
        {
            PluginPrintf(badDirectory, m_path.c_str());
            return false;
        }
        entry.nameHash = ElfHash(entry.name);
        m_entries.push_back(entry);
    }
    return true;
}

void* RE_PakFile::LoadFile(const char* name, int32_t* size) const
{
    *size = 0;
    const uint32_t hash = ElfHash(name);
    const re_pak_entry_s* found = nullptr;
    for (const re_pak_entry_s& entry : m_entries)
    {
        if (entry.nameHash == hash)
        {
            found = &entry;
            break;
        }
    }
    if (!found)
        return nullptr;
    File file(fopen(m_path.c_str(), "rb"));
    // One extra byte takes a terminating zero so the data can also be read as text; the reported
    // size leaves it out.
    auto* bytes = static_cast<char*>(malloc(static_cast<size_t>(found->length) + 1));
    if (!file || !bytes || !ReadAt(file.get(), found->offset, bytes, static_cast<size_t>(found->length)))
    {
        free(bytes);
        return nullptr;
    }
    bytes[found->length] = '\0';
    *size = found->length;
    return bytes;
}

void RE_PakFile::ListFiles(RE_FileNameList& list, const char* pattern) const
{
    for (const re_pak_entry_s& entry : m_entries)
    {
        // Both parts are no longer than the stored name.
        char baseName[ENTRY_NAME_SIZE];
        char extension[ENTRY_NAME_SIZE];
        qe_path_file_base_name(entry.name, baseName);
        qe_path_extension(entry.name, extension);
        char shortName[2 * ENTRY_NAME_SIZE];
        snprintf(shortName, sizeof(shortName), "%s.%s", baseName, extension);
        // The pattern sees only the base name and extension, while the list receives the full
        // stored name.
        if (WildcardMatch(shortName, pattern))
            RE_AppendFileName(list, entry.name);
    }
}
