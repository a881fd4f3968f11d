/*
 * Reads a WAD3 pack's header and directory into a Wad3Directory of texture entries.
 * ReadWad3Directory opens the file found for the configured path and checks the magic. It then
 * reads count entries of 32 bytes from the directory offset and keeps only miptex and decal
 * entries, each with the ElfHash of its lower-cased name and a pointer back to its directory.
 * Wad3LowerName is also used by look-ups, so the stored hashes and the searched ones agree.
 */
#include "plugins/Ruvick/Wad3Directory.h"

#include "core/GameFilePath.h"
#include "core/common/ByteReader.h"
#include "core/common/ElfHash.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/texframe/PluginFile.h"

#include <cstring>
#include <memory>

void Wad3LowerName(char* name)
{
    for (; *name; ++name)
    {
        // Only ASCII letters change; every other byte, including those above 127, stays as it is.
        if (*name >= 'A' && *name <= 'Z')
            *name = static_cast<char>(*name - 'A' + 'a');
    }
}

Wad3Directory* ReadWad3Directory(const char* path)
{
    if (!path[0])
        return nullptr;
    std::string openPath = QTE_FindGameFilePath(path);
    PluginFile file(openPath);
    if (!file.isOpen())
    {
        PluginPrintf("Ruvick: пакет %s не открывается, пакет не принят", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    // The 12-byte header is the magic "WAD3", the entry count and the directory's offset.
    if (!file.readAt(0, WAD3_HEADER_SIZE, &bytes) || memcmp(bytes.data(), "WAD3", 4) != 0)
    {
        PluginPrintf("Ruvick: файл %s не пакет WAD3, пакет не принят", path);
        return nullptr;
    }
    ByteReader header(bytes.data() + 4, WAD3_HEADER_SIZE - 4);
    int32_t count = *header.read<int32_t>();
    int32_t directoryOffset = *header.read<int32_t>();
    // Negative values are refused before they are widened to the unsigned offset and length readAt
    // takes; 10 entries need 320 bytes from the offset.
    if (count < 0 || directoryOffset < 0 ||
        !file.readAt(static_cast<uint64_t>(directoryOffset), uint64_t(count) * WAD3_ENTRY_SIZE, &bytes))
    {
        PluginPrintf(
            "Ruvick: каталог пакета %s (%d записей со смещения %d) выходит за конец файла, пакет не принят",
            path, count, directoryOffset);
        return nullptr;
    }

    auto directory = std::make_unique<Wad3Directory>();
    directory->path = path;
    directory->openPath = openPath;
    // Reserves room for every entry, including those skipped below.
    directory->lumps.reserve(static_cast<size_t>(count));
    ByteReader reader(bytes.data(), bytes.size());
    for (int32_t i = 0; i < count; ++i)
    {
        // Zero-initialised, so the 17-byte name stays terminated even when all 16 stored bytes are
        // used.
        Wad3Lump lump{};
        // Entry layout: offset, stored size and unpacked size (4 bytes each), type, compression,
        // two padding bytes and 16 name bytes, 32 in all.
        lump.fileOffset = *reader.read<int32_t>();
        lump.fileSize = *reader.read<int32_t>();
        reader.read<int32_t>(); // the size unpacked goes unread
        const uint8_t type = *reader.read<uint8_t>();
        reader.read<uint8_t>(); // the compression and padding go unread
        reader.read<int16_t>();
        char stored[WAD3_NAME_SIZE];
        reader.readBytes(stored, sizeof(stored));
        memcpy(lump.name, stored, strnlen(stored, sizeof(stored)));
        // Pictures and fonts (gfx.wad, fonts.wad) are no textures a face could use.
        if (type != WAD3_TYPE_MIPTEX && type != WAD3_TYPE_DECAL)
        {
            PluginPrintf("Ruvick: запись %s пакета %s (тип 0x%02X) не текстура, пропущена", lump.name, path,
                         type);
            continue;
        }
        char lower[sizeof(lump.name)];
        memcpy(lower, lump.name, sizeof(lower));
        Wad3LowerName(lower);
        // The hash is taken over a lower-case copy, so the name shown keeps its case while
        // look-ups ignore it.
        lump.nameHash = ElfHash(lower);
        lump.directory = directory.get();
        directory->lumps.push_back(lump);
    }
    return directory.release();
}
