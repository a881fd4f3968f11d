// Dostrel: Half-Life .map files of version 220, the editor's default exporter.

#include "plugins/Dostrel/HlMapReader.h"
#include "plugins/Dostrel/HlMapWriter.h"
#include "plugins/mapframe/MapEntityWriter.h"
#include "plugins/mapframe/MapImportArrays.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <cstring>

namespace
{
constexpr char DESCRIPTION[] = "Импортер-Экспортер в .map версии 220";
constexpr char SHORT_FORMAT_NAME[] = "Half-Life v.220 Map ( *.map )";
constexpr char FILTER_PATTERN[] = "*.map";
constexpr char FILTER_DESCRIPTION[] = "Half-Life v.220 Map";
// ElfHash of the description's Windows-1251 bytes: game configurations store it.
constexpr uint32_t UID = 182017184;

SerializerInterface g_table;
int32_t g_type = EXCHANGE_FACES;
MapImportArrays g_import;
MapExportCopies g_export;
MapOutputFile g_output;
void* g_document = nullptr;

bool SI_OpenWrite(const char* path)
{
    g_export.Clear();
    return g_output.Open(path);
}

void SI_SetDataType(int32_t type)
{
    g_type = type;
}

void SI_PutData(void* records, uint32_t bytes)
{
    g_export.Put(g_type, records, bytes);
}

void SI_CloseWrite()
{
    g_output.Commit(HlMapWriteFile(g_export, g_document));
    g_export.Clear();
}

bool SI_GetFilter(qte_file_filter_s* filter)
{
    return MapPlugin_WriteFilter(filter, FILTER_PATTERN, FILTER_DESCRIPTION);
}

bool SI_Load(const char* path)
{
    return HlMapLoad(path, g_import);
}

void SI_GetData(DataBlock* block)
{
    g_import.HandOut(g_type, block);
}

// The records handed out stay in the arrays until the next load.
void SI_ReleaseData(DataBlock*) {}
void SI_EndLoad() {}

void SI_SetDocument(void* document)
{
    g_document = document;
}
} // namespace

extern "C"
{
    int32_t Plugin_Caps()
    {
        return QTE_PLUGIN_CAP_SAVES_MAPS | QTE_PLUGIN_CAP_LOADS_MAPS;
    }

    PluginApi* Plugin_CopyApi(PluginApi* api)
    {
        MapPlugin_KeepApi(api);
        return api;
    }

    void Plugin_Init(PluginApi*) {}

    uint32_t Plugin_UID()
    {
        return UID;
    }

    int32_t Plugin_Description(char* text)
    {
        return MapPlugin_CopyText(text, DESCRIPTION);
    }

    int32_t Plugin_GetShortFormatName(char* text)
    {
        return MapPlugin_CopyText(text, SHORT_FORMAT_NAME);
    }

    void Plugin_GetSI(SerializerInterface** table)
    {
        memset(&g_table, 0, sizeof(g_table));
        g_table.SI_OpenWrite = SI_OpenWrite;
        g_table.SI_SetDataType = SI_SetDataType;
        g_table.SI_PutData = SI_PutData;
        g_table.SI_CloseWrite = SI_CloseWrite;
        g_table.SI_GetFilter = SI_GetFilter;
        g_table.SI_Load = SI_Load;
        g_table.SI_GetData = SI_GetData;
        g_table.SI_ReleaseData = SI_ReleaseData;
        g_table.SI_EndLoad = SI_EndLoad;
        g_table.SI_SetDocument = SI_SetDocument;
        *table = &g_table;
    }
}
