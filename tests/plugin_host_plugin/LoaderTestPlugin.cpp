// A plug-in for the loader's tests, built in several variants: each compile definition below adds one
// group of exports, so a variant lacks exactly what a test needs missing. It keeps a log of the calls
// the host makes, readable through Loader_Log. Its map format keeps written maps in memory by path and
// writes a short marker file, so a map saved through it loads back from the same path.
#include "plugins/plugin_api/ExchangeRecords.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/GsEngineInterface.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/ReEngineInterface.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <EGL/egl.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define LOADER_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
PluginApi* g_api = nullptr;
std::string g_log;
void* g_initContext = nullptr;

void Log(const std::string& entry)
{
    g_log += entry + ";";
}

// One map written through the plug-in: the records of each type, their arrays copied beside them.
struct StoredMap
{
    std::vector<char> records[EXCHANGE_TYPE_COUNT];
    std::vector<std::vector<char>> arrays;

    template <typename T> T* Keep(const T* array, int32_t count)
    {
        if (!array || count <= 0)
            return nullptr;
        const char* bytes = reinterpret_cast<const char*>(array);
        arrays.emplace_back(bytes, bytes + sizeof(T) * count);
        return reinterpret_cast<T*>(arrays.back().data());
    }
};

std::map<std::string, StoredMap> g_maps;
StoredMap* g_current = nullptr;
int32_t g_type = 0;

bool OpenWrite(const char* path)
{
    Log(std::string("OpenWrite ") + path);
    g_current = &(g_maps[path] = StoredMap());
    return true;
}

void SetDataType(int32_t type)
{
    g_type = type;
}

void PutData(void* records, uint32_t bytes)
{
    std::vector<char>& block = g_current->records[g_type];
    block.assign(static_cast<char*>(records), static_cast<char*>(records) + bytes);
    // The host's arrays live only until the end of the write.
    if (g_type == EXCHANGE_FACES)
        for (size_t i = 0; i < bytes / sizeof(ExchangeFace); ++i)
        {
            auto* face = reinterpret_cast<ExchangeFace*>(block.data()) + i;
            face->points = g_current->Keep(face->points, face->pointCount);
            face->texCoords = nullptr;
        }
    if (g_type == EXCHANGE_ENTITIES)
        for (size_t i = 0; i < bytes / sizeof(ExchangeEntity); ++i)
        {
            auto* entity = reinterpret_cast<ExchangeEntity*>(block.data()) + i;
            entity->pairs = g_current->Keep(entity->pairs, entity->pairCount);
            entity->render = nullptr;
        }
    if (g_type == EXCHANGE_TERRAIN_FACES)
        for (size_t i = 0; i < bytes / sizeof(ExchangeTerrainFace); ++i)
        {
            auto* face = reinterpret_cast<ExchangeTerrainFace*>(block.data()) + i;
            face->texCoords = g_current->Keep(face->texCoords, face->texCoordCount);
            face->vertices = g_current->Keep(face->vertices, face->vertexCount);
            face->normals = g_current->Keep(face->normals, face->normalCount);
            face->indices = g_current->Keep(face->indices, face->indexCount);
        }
}

void CloseWrite()
{
    Log("CloseWrite");
    for (auto& [path, map] : g_maps)
        if (&map == g_current)
            if (FILE* file = fopen(path.c_str(), "wb"))
            {
                fputs("loader test map\n", file);
                fclose(file);
            }
    g_current = nullptr;
}

bool GetFilter(qte_file_filter_s* filter)
{
    strcpy(filter->pattern, "*.ltm");
    strcpy(filter->description, "Loader test map");
    return true;
}

bool Load(const char* path)
{
    Log(std::string("Load ") + path);
    auto found = g_maps.find(path);
    FILE* file = fopen(path, "rb");
    if (file)
        fclose(file);
    g_current = file && found != g_maps.end() ? &found->second : nullptr;
    return g_current != nullptr;
}

void GetData(DataBlock* block)
{
    std::vector<char>& records = g_current->records[g_type];
    block->data = records.empty() ? nullptr : records.data();
    block->bytes = static_cast<uint32_t>(records.size());
}

void ReleaseData(DataBlock*) {}

void EndLoad()
{
    Log("EndLoad");
    g_current = nullptr;
}

void SetDocument(void*)
{
    Log("SetDocument");
}

SerializerInterface g_table = {OpenWrite, SetDataType, PutData,     CloseWrite, GetFilter,
                               Load,      GetData,     ReleaseData, EndLoad,    SetDocument};
SerializerInterface* g_handedTable = &g_table;
} // namespace

LOADER_EXPORT const char* Loader_Log()
{
    return g_log.c_str();
}

// The GL context current while Plugin_Init ran.
LOADER_EXPORT void* Loader_InitContext()
{
    return g_initContext;
}

// The table Plugin_GetSI hands out from now on.
LOADER_EXPORT void Loader_SetTable(SerializerInterface* table)
{
    g_handedTable = table;
}

#ifdef LOADER_CAPS
int32_t Plugin_Caps()
{
    return LOADER_CAPS;
}
#endif

#ifdef LOADER_UID
uint32_t Plugin_UID()
{
    Log("UID");
    return LOADER_UID;
}
#endif

#ifdef LOADER_INIT
void Plugin_Init(PluginApi* api)
{
    Log("Init");
    g_api = api;
    g_initContext = eglGetCurrentContext();
}
#endif

#ifdef LOADER_COPY_API
PluginApi* Plugin_CopyApi(PluginApi* api)
{
    Log("CopyApi");
    return api;
}
#endif

#if defined(LOADER_DESCRIPTION)
int32_t Plugin_Description(char* text)
{
    Log("Description");
    strcpy(text, LOADER_DESCRIPTION);
    return 1;
}
#elif defined(LOADER_FULL_DESCRIPTION)
// Fills the whole buffer without a zero: the host ends the text.
int32_t Plugin_Description(char* text)
{
    Log("Description");
    memset(text, 'x', QTE_PLUGIN_TEXT_SIZE);
    return 1;
}
#endif

#ifdef LOADER_FORMAT_NAME
int32_t Plugin_GetShortFormatName(char* text)
{
    Log("FormatName");
    strcpy(text, LOADER_FORMAT_NAME);
    return 1;
}
#endif

#ifdef LOADER_SI
void Plugin_GetSI(SerializerInterface** table)
{
    Log("GetSI");
    *table = g_handedTable;
}
#endif

#ifdef LOADER_RE
ReHostInterface* Plugin_ExchangeReIfaces(ReEngineInterface** table, ReHostInterface* host)
{
    Log("ExchangeRe");
    static ReEngineInterface renderEngine = {};
    *table = &renderEngine;
    return host;
}
#endif

#ifdef LOADER_GS
void Plugin_ExchangeGSIfaces(GsEngineInterface** table, GsHostInterface*)
{
    Log("ExchangeGs");
    static GsEngineInterface gameSimulation = {};
    *table = &gameSimulation;
}
#endif

#ifdef LOADER_TEX
int32_t Plugin_LoadTextureImages(qte_texture_s*, PluginApi*)
{
    return 0;
}
#endif

#ifdef LOADER_CONFIG
// Logs whether the host said the whole game configuration is being edited, and stores a name no call
// stored before in its configuration, as a user who adds a folder each time.
void Plugin_Config(PluginApi* api)
{
    Log("Config");
    Log(api->pApi_IsGameConfigEditing() ? "Editing" : "NotEditing");
    static unsigned calls = 0;
    qte_list_name_t added;
    snprintf(added, sizeof(added), "folder%u", calls++);
    qte_plugin_cfg_s* config = api->pApi_ReadConfig("plugins/cfg/loader.cfg");
    api->pApi_WriteConfig(&added, 1, config);
    api->pApi_FreeConfig(config);
}
#endif

#ifdef LOADER_SHUTDOWN
void Plugin_Shutdown()
{
    g_api->pApi_Print("Plugin_Shutdown %u", static_cast<unsigned>(LOADER_UID));
}
#endif
