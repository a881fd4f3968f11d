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
    std::vector<uint8_t> bytes;
    if (!file.isOpen() || !file.readAt(0, WAD3_HEADER_SIZE, &bytes) || memcmp(bytes.data(), "WAD3", 4) != 0)
        return nullptr;
    ByteReader header(bytes.data() + 4, WAD3_HEADER_SIZE - 4);
    int32_t count = *header.read<int32_t>();
    int32_t directoryOffset = *header.read<int32_t>();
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
    directory->lumps.resize(static_cast<size_t>(count));
    ByteReader reader(bytes.data(), bytes.size());
    for (Wad3Lump& lump : directory->lumps)
    {
        lump.fileOffset = *reader.read<int32_t>();
        lump.fileSize = *reader.read<int32_t>();
        reader.read<int32_t>(); // the size unpacked, the type, the compression and padding go unread
        reader.read<int32_t>();
        char stored[WAD3_NAME_SIZE];
        reader.readBytes(stored, sizeof(stored));
        memset(lump.name, 0, sizeof(lump.name));
        memcpy(lump.name, stored, strnlen(stored, sizeof(stored)));
        char lower[sizeof(lump.name)];
        memcpy(lower, lump.name, sizeof(lower));
        Wad3LowerName(lower);
        lump.nameHash = ElfHash(lower);
        lump.directory = directory.get();
    }
    return directory.release();
}
