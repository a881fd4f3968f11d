/*
 * Reads files from a PACK archive. The constructor opens the file, Open checks the 12-byte header
 * (magic, directory offset, directory size), and ReadDirectory turns each 64-byte entry (56-byte
 * name, offset, size) into a name hash with its offset and size. Load, Exists and Size find
 * entries by a linear scan over the lower-cased name's hash. Load returns a calloc buffer, which
 * is released with free.
 */
#include "core/PakArcFileProvider.h"

#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/common/ByteReader.h"
#include "core/common/ElfHash.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t HEADER_SIZE = 12;
constexpr size_t ENTRY_SIZE = 64;
constexpr size_t ENTRY_NAME_SIZE = 56;

const char* const BAD_FORMAT = "Недопустимый формат архива";
const char* const BAD_DIRECTORY = "Поврежден каталог архива";

// A required archive is fatal, an optional one only logged.
bool Refuse(const char* what, const std::string& archive, bool required)
{
    if (required)
        QTE_FatalError("%s: %s", what, archive.c_str());
    QTE_Printf("%s: %s", what, archive.c_str());
    return false;
}

// Reads exactly count bytes at offset; pread keeps no shared file position between threads.
bool ReadAt(int fd, void* out, size_t count, int64_t offset)
{
    char* cursor = static_cast<char*>(out);
    while (count > 0)
    {
        ssize_t got = pread(fd, cursor, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        cursor += got;
        count -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

// Only A to Z change, as the archives' names are hashed.
uint32_t LowerCaseHash(const char* name)
{
    std::string lower(name);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return ElfHash(lower.c_str());
}

bool LiesInside(int64_t offset, int64_t size, int64_t total)
{
    // Subtracting instead of adding keeps offset + size from overflowing. Example: with total 100
    // and offset 90, size 10 passes and size 11 fails.
    return offset >= 0 && size >= 0 && offset <= total && size <= total - offset;
}
} // namespace

QTE_PakArcFileProvider::QTE_PakArcFileProvider(const char* archiveName, bool required) : m_name(archiveName)
{
    m_stream.reset(QTE_OpenAppFile(archiveName, "rb"));
    if (!m_stream)
    {
        if (required)
            QTE_FatalError("Отсутствует необходимый файл: %s", archiveName);
        return;
    }
    // A refused archive closes its file and drops any entries read so far, so IsOpen turns false.
    if (!Open(required))
    {
        m_stream.reset();
        m_entries.clear();
    }
}

bool QTE_PakArcFileProvider::Open(bool required)
{
    int fd = fileno(m_stream.get());
    struct stat info;
    // Anything that is not a regular file, such as a directory, is refused.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Refuse(BAD_FORMAT, m_name, required);

    uint8_t headerBytes[HEADER_SIZE];
    if (info.st_size < static_cast<off_t>(HEADER_SIZE) || !ReadAt(fd, headerBytes, HEADER_SIZE, 0))
        return Refuse(BAD_FORMAT, m_name, required);
    ByteReader header(headerBytes, HEADER_SIZE);
    char magic[4];
    header.readBytes(magic, sizeof(magic));
    int32_t directoryOffset = *header.read<int32_t>();
    int32_t directorySize = *header.read<int32_t>();
    if (memcmp(magic, "PACK", 4) != 0)
        return Refuse(BAD_FORMAT, m_name, required);
    return ReadDirectory(info.st_size, directoryOffset, directorySize, required);
}

bool QTE_PakArcFileProvider::ReadDirectory(int64_t archiveSize, int32_t offset, int32_t size, bool required)
{
    // The directory must lie inside the file, so its size also bounds the memory it takes.
    if (size < 0 || size % ENTRY_SIZE != 0 || !LiesInside(offset, size, archiveSize))
        return Refuse(BAD_DIRECTORY, m_name, required);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!ReadAt(fileno(m_stream.get()), bytes.data(), bytes.size(), offset))
        return Refuse(BAD_DIRECTORY, m_name, required);

    ByteReader directory(bytes.data(), bytes.size());
    size_t count = bytes.size() / ENTRY_SIZE;
    // Entries are sized before they are checked; if a later entry is refused, the constructor
    // clears them.
    m_entries.resize(count);
    for (Entry& entry : m_entries)
    {
        char name[ENTRY_NAME_SIZE];
        directory.readBytes(name, sizeof(name));
        entry.offset = *directory.read<int32_t>();
        entry.size = *directory.read<int32_t>();
        // The name must end within its 56 bytes before it can be hashed as a C string.
        if (!memchr(name, '\0', sizeof(name)) || !LiesInside(entry.offset, entry.size, archiveSize))
            return Refuse(BAD_DIRECTORY, m_name, required);
        entry.nameHash = LowerCaseHash(name);
    }
    return true;
}

const QTE_PakArcFileProvider::Entry* QTE_PakArcFileProvider::FindEntry(const char* name) const
{
    uint32_t hash = LowerCaseHash(name);
    for (const Entry& entry : m_entries)
    {
        if (entry.nameHash == hash)
            return &entry;
    }
    return nullptr;
}

char* QTE_PakArcFileProvider::Load(const char* name, int32_t* size)
{
    const Entry* entry = FindEntry(name);
    if (!entry)
        return nullptr;
    // Entry sizes were checked against the archive's length when it was opened.
    char* buffer = static_cast<char*>(calloc(static_cast<size_t>(entry->size) + 1, 1));
    if (!buffer)
    {
        QTE_Printf("Не хватает памяти для чтения %s из архива %s", name, m_name.c_str());
        return nullptr;
    }
    if (!ReadAt(fileno(m_stream.get()), buffer, static_cast<size_t>(entry->size), entry->offset))
    {
        QTE_Printf("Не удалось прочитать %s из архива %s", name, m_name.c_str());
        free(buffer);
        return nullptr;
    }
    *size = entry->size;
    return buffer;
}

bool QTE_PakArcFileProvider::Exists(const char* name)
{
    return FindEntry(name) != nullptr;
}

int32_t QTE_PakArcFileProvider::Size(const char* name)
{
    const Entry* entry = FindEntry(name);
    // A missing name and an empty entry both give 0 here; Exists tells them apart.
    return entry ? entry->size : 0;
}
