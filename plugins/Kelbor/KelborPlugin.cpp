// Kelbor: import of the brushes of VMF files. Every "solid" block becomes a brush and every "side" block
// in it a plane face; everything else in the file is read over.

#include "engine/Tokenizer.h"
#include "plugins/Kelbor/VmfBlocks.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapPluginExports.h"
#include "plugins/mapframe/MapTextReader.h"
#include "plugins/mapframe/ScriptBuffer.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
const char DESCRIPTION[] = "Импортер Half-Life 2 Vmf";
const char FORMAT_NAME[] = "HL2 Valve Map File (*.vmf, только браши и сущности)";
// ElfHash of the description's Windows-1251 bytes: stored in game configurations, so it never changes.
constexpr uint32_t IDENTITY = 106110326;

int32_t g_dataType = 0;

// A side outside any solid after the last one leaves faces past the last brush: they belong to nothing.
void DropFacesAfterLastBrush()
{
    MapImportArrays& arrays = g_vmf.arrays;
    uint32_t used = 0;
    if (arrays.brushes.count)
    {
        const ExchangeBrush& last = arrays.brushes[arrays.brushes.count - 1];
        used = static_cast<uint32_t>(last.firstFace + last.faceCount);
    }
    if (arrays.faces.count > used)
        arrays.faces.count = used;
}

bool VmfLoad(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return false;
    fclose(file);
    if (g_vmf.tokenizer)
    {
        PluginPrintf("Запушена новая загрузка до окончания старой!");
        g_vmf.tokenizer.reset();
    }
    PluginApi* api = MapPlugin_Api();
    VmfBlockResult result = VMF_BLOCK_FAILED;
    try
    {
        g_vmf.tokenizer = std::make_unique<Tokenizer>(path, &MAP_SCRIPT_CALLBACKS);
        g_vmf.arrays.Reset();
        g_vmf.lastLine = 0;
        g_vmf.refused = false;
        int offset = 0;
        int size = 0;
        g_vmf.tokenizer->SourcePosition(&offset, &size);
        api->pApi_ProgressBegin("Разбираю файл...", size);
        while ((result = VmfParseBlock()) == VMF_BLOCK_DONE)
            MapProgressToOffset(*g_vmf.tokenizer);
        api->pApi_ProgressEnd();
    }
    catch (const std::bad_alloc&)
    {
        PluginPrintf("Kelbor: не хватило памяти для разбора %s", path);
        api->pApi_ProgressEnd();
    }
    // A file read in part is no map: nothing of it is handed out.
    if (result != VMF_FILE_ENDED)
    {
        g_vmf.tokenizer.reset();
        g_vmf.arrays.Reset();
        return false;
    }
    DropFacesAfterLastBrush();
    return true;
}

void VmfSetDataType(int32_t type)
{
    g_dataType = type;
}

// A copy of the faces (0) or brushes (2) that MapPlugin_FreeBlock frees.
void VmfGetData(DataBlock* block)
{
    DataBlock records{};
    g_vmf.arrays.HandOut(g_dataType, &records);
    if (records.bytes == 0)
        return;
    void* copy = malloc(records.bytes);
    if (!copy)
    {
        PluginPrintf("Kelbor: не хватило памяти для передачи %u байт", records.bytes);
        return;
    }
    memcpy(copy, records.data, records.bytes);
    block->data = copy;
    block->bytes = records.bytes;
}

void VmfEndLoad()
{
    g_vmf.tokenizer.reset();
}

bool VmfGetFilter(qte_file_filter_s* filter)
{
    return MapPlugin_WriteFilter(filter, "*.vmf", "HL2 Valve Map File");
}

void FillTable(SerializerInterface* table)
{
    table->SI_SetDataType = VmfSetDataType;
    table->SI_GetFilter = VmfGetFilter;
    table->SI_Load = VmfLoad;
    table->SI_GetData = VmfGetData;
    table->SI_ReleaseData = MapPlugin_FreeBlock;
    table->SI_EndLoad = VmfEndLoad;
}
} // namespace

const MapPluginIdentity MAP_PLUGIN_IDENTITY = {QTE_PLUGIN_CAP_LOADS_MAPS, IDENTITY, DESCRIPTION, FORMAT_NAME,
                                               FillTable};
