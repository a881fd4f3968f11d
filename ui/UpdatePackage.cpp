/*
 * Reads an update package's header and file table and bounds every number before callers use it.
 * The header reader rejects short, foreign, older or out-of-range headers. The table reader parses
 * the fixed-size entries and rejects the whole table on any bad offset, size or path. The other
 * helpers turn results into text for the user.
 */
#include "ui/UpdatePackage.h"

#include "core/common/ByteReader.h"

#include <cstdio>
#include <cstring>

namespace
{
// True when a block of size bytes at offset stays within the per-file cap and offset + size fits
// in 32 bits. The sum is taken in 64 bits, so offset 2147483000 with size 1000 is rejected rather
// than wrapping.
bool InBounds(int32_t offset, int32_t size)
{
    return offset >= 0 && size >= 0 && size <= QTE_UPDATE_MAX_FILE_SIZE &&
           static_cast<int64_t>(offset) + size <= INT32_MAX;
}
} // namespace

QTE_UpdateHeaderCheck QTE_ReadUpdateHeader(const uint8_t* bytes, size_t size, int programBuild,
                                           QTE_UpdatePackageHeader& header)
{
    ByteReader reader(bytes, size);
    int32_t unused = 0;
    // Reads 4 magic bytes, 8 program bytes and five 4-byte integers, skipping the third integer,
    // for 32 bytes in all. Any short read gives Short.
    if (!reader.readBytes(header.magic, sizeof(header.magic)) ||
        !reader.readBytes(header.program, sizeof(header.program)) || !reader.readBytes(&header.build, 4) ||
        !reader.readBytes(&header.fileCount, 4) || !reader.readBytes(&unused, 4) ||
        !reader.readBytes(&header.descriptionOffset, 4) || !reader.readBytes(&header.descriptionLength, 4))
        return QTE_UpdateHeaderCheck::Short;
    if (memcmp(header.magic, "GPUP", 4) != 0)
        return QTE_UpdateHeaderCheck::WrongMagic;
    // The identity is text within its own eight bytes: "TovrED" and a zero.
    if (strnlen(header.program, sizeof(header.program)) == sizeof(header.program) ||
        strcmp(header.program, "TovrED") != 0)
        return QTE_UpdateHeaderCheck::OtherProgram;
    // An equal build is accepted. Only a package whose build is below the running one is refused.
    if (programBuild > header.build)
        return QTE_UpdateHeaderCheck::Older;
    if (header.fileCount < 0 || header.fileCount > QTE_UPDATE_MAX_FILES ||
        !InBounds(header.descriptionOffset, header.descriptionLength))
        return QTE_UpdateHeaderCheck::BadTable;
    return QTE_UpdateHeaderCheck::Accepted;
}

const char* QTE_UpdateHeaderMessage(QTE_UpdateHeaderCheck check)
{
    switch (check)
    {
    case QTE_UpdateHeaderCheck::Accepted:
        return "";
    case QTE_UpdateHeaderCheck::Short:
        return "Ошибка чтения заголовка пакета";
    case QTE_UpdateHeaderCheck::WrongMagic:
        return "Заголовок пакета поврежден или файл не является пакетом обновления!";
    case QTE_UpdateHeaderCheck::OtherProgram:
        return "Пакет обновления не предназначен для этой программы!";
    case QTE_UpdateHeaderCheck::Older:
        return "Пакет обновления старее чем версия программы!";
    case QTE_UpdateHeaderCheck::BadTable:
        break;
    }
    return "Ошибка чтения таблицы файлов пакета!";
}

bool QTE_IsSafePackagePath(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    size_t start = 0;
    // Looping while start <= size lets a trailing '/' produce one last empty part, which is
    // rejected: "a/b/" splits into "a", "b" and "".
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        // Bytes from 0x80 upward pass, so non-ASCII names are accepted.
        for (unsigned char c : part)
        {
            if (c < 0x20 || c == 0x7F || c == '\\')
                return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::vector<QTE_UpdatePackageEntry>> QTE_ReadUpdateTable(const uint8_t* bytes, size_t size,
                                                                       int32_t fileCount)
{
    if (fileCount < 0 || fileCount > QTE_UPDATE_MAX_FILES)
        return std::nullopt;
    ByteReader reader(bytes, size);
    std::vector<QTE_UpdatePackageEntry> table;
    table.reserve(static_cast<size_t>(fileCount));
    for (int32_t i = 0; i < fileCount; ++i)
    {
        QTE_UpdatePackageEntry entry;
        char name[QTE_UPDATE_NAME_SIZE];
        uint8_t unused[16];
        // Each entry holds three 4-byte integers, a 96-byte name, 16 digest bytes and 16 skipped
        // bytes, for 140 bytes in all.
        if (!reader.readBytes(&entry.dataOffset, 4) || !reader.readBytes(&entry.unpackedSize, 4) ||
            !reader.readBytes(&entry.packedSize, 4) || !reader.readBytes(name, sizeof(name)) ||
            !reader.readBytes(entry.md5.data(), entry.md5.size()) ||
            !reader.readBytes(unused, sizeof(unused)))
            return std::nullopt;
        const size_t length = strnlen(name, sizeof(name));
        // A name that fills all 96 bytes with no zero is refused rather than cut short.
        if (length == sizeof(name))
            return std::nullopt;
        entry.name.assign(name, length);
        if (!InBounds(entry.dataOffset, entry.packedSize) || entry.unpackedSize < 0 ||
            entry.unpackedSize > QTE_UPDATE_MAX_FILE_SIZE || !QTE_IsSafePackagePath(entry.name))
            return std::nullopt;
        table.push_back(std::move(entry));
    }
    return table;
}

std::string QTE_FormatTransferProgress(int64_t done, int64_t total, int64_t speed)
{
    static const char* const units[] = {"б", "кб", "мб", "гб"};
    size_t unit = 0;
    // Done and total scale together while either exceeds 1000, up to the last unit. Integer
    // division truncates: 5000 of 2000000 becomes 5 of 2000, then 0 of 2 in the third unit.
    while ((done > 1000 || total > 1000) && unit + 1 < std::size(units))
    {
        done /= 1000;
        total /= 1000;
        ++unit;
    }
    size_t speedUnit = 0;
    // The speed scales on its own, so it may show a different unit from the totals.
    while (speed > 1000 && speedUnit + 1 < std::size(units))
    {
        speed /= 1000;
        ++speedUnit;
    }
    char text[128];
    snprintf(text, sizeof(text), "%lld %s / %lld %s - %lld %s/c", static_cast<long long>(done), units[unit],
             static_cast<long long>(total), units[unit], static_cast<long long>(speed), units[speedUnit]);
    return text;
}
