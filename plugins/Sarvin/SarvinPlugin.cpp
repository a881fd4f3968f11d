// Sarvin: import of Valve Hammer Editor RMF 2.2 files; a file of another version is refused. The file is
// read into an object tree at load; each record type is converted only when the host asks for it.

#include "plugins/Sarvin/RmfConverters.h"
#include "plugins/Sarvin/RmfReader.h"
#include "plugins/Sarvin/RmfWorld.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapPluginExports.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{
const char DESCRIPTION[] = "Загрузчик Valve Hammer Editor RMF";
const char FORMAT_NAME[] = "VHE Rich Map File ( *.rmf )";
// ElfHash of the description's Windows-1251 bytes: stored in game configurations, so it never changes.
constexpr uint32_t IDENTITY = 37535638;

int32_t g_dataType = 0;
std::unique_ptr<RmfWorld> g_world;
// The pairs the handed-out entities point into; kept until the load ends.
std::vector<ExchangeKeyValue> g_pairTable;

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return false;
    bool read = fseek(file, 0, SEEK_END) == 0;
    long size = read ? ftell(file) : -1;
    read = size >= 0 && fseek(file, 0, SEEK_SET) == 0;
    if (read)
    {
        bytes.resize(static_cast<size_t>(size));
        read = fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    fclose(file);
    return read;
}

void RmfReleaseWorld()
{
    g_world.reset();
    std::vector<ExchangeKeyValue>().swap(g_pairTable);
}

bool RmfLoad(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    RmfReleaseWorld();
    try
    {
        RmfReader reader(std::move(bytes));
        float version = 0.0f;
        switch (RmfReadHeader(reader, &version))
        {
        case RmfHeader::Readable:
            break;
        case RmfHeader::OtherVersion:
            PluginPrintf("Sarvin: %s - RMF версии %.1f, загрузчик читает только версию 2.2", path, version);
            return false;
        case RmfHeader::NotRmf:
            PluginPrintf("Sarvin: %s - не файл RMF", path);
            return false;
        }
        g_world = std::make_unique<RmfWorld>();
        RmfReadWorld(reader, *g_world);
        // A file read in part is no map: nothing of it is handed out.
        if (reader.Stopped())
        {
            PluginPrintf("Sarvin: чтение %s остановлено на байте %zu (%s), файл не загружен", path,
                         reader.StopPosition(), reader.StopReason());
            RmfReleaseWorld();
            return false;
        }
    }
    catch (const std::bad_alloc&)
    {
        RmfReleaseWorld();
        PluginPrintf("Sarvin: не хватило памяти для чтения %s", path);
        return false;
    }
    return true;
}

void RmfSetDataType(int32_t type)
{
    g_dataType = type;
}

void RmfGetData(DataBlock* block)
{
    if (!g_world)
        return;
    try
    {
        switch (g_dataType)
        {
        case EXCHANGE_FACES:
            RmfConvertFaces(*g_world, block);
            break;
        case EXCHANGE_BRUSHES:
            RmfConvertBrushes(*g_world, block);
            break;
        case EXCHANGE_ENTITIES:
            RmfConvertEntities(*g_world, g_pairTable, block);
            break;
        case EXCHANGE_GROUPS:
            RmfConvertGroups(*g_world, block);
            break;
        default:
            break;
        }
    }
    catch (const std::bad_alloc&)
    {
        PluginPrintf("Sarvin: не хватило памяти для записей типа %d", g_dataType);
    }
}

void RmfEndLoad()
{
    RmfReleaseWorld();
}

bool RmfGetFilter(qte_file_filter_s* filter)
{
    return MapPlugin_WriteFilter(filter, "*.rmf", "Valve Hammer Editor rmf");
}

void FillTable(SerializerInterface* table)
{
    table->SI_SetDataType = RmfSetDataType;
    table->SI_GetFilter = RmfGetFilter;
    table->SI_Load = RmfLoad;
    table->SI_GetData = RmfGetData;
    table->SI_ReleaseData = MapPlugin_FreeBlock;
    table->SI_EndLoad = RmfEndLoad;
}
} // namespace

const MapPluginIdentity MAP_PLUGIN_IDENTITY = {QTE_PLUGIN_CAP_LOADS_MAPS, IDENTITY, DESCRIPTION, FORMAT_NAME,
                                               FillTable};
