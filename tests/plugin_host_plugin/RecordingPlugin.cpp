// A render-engine, texture and game-simulation plug-in that records every call the host makes: each
// slot reports its name and its arguments to the observer the test sets, then answers as below. It links
// nothing of the editor.
#include "plugins/plugin_api/EntityRenderRecord.h"
#include "plugins/plugin_api/GsEngineInterface.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/ReEngineInterface.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#define RECORDING_EXPORT extern "C" __attribute__((visibility("default")))

using RecordingObserver = void (*)(const char* slot, const char* arguments);

namespace
{
RecordingObserver g_observer = nullptr;
qte_textures_category_s** g_categories = nullptr;
int32_t g_categoryCount = 0;
// Worlds are handed out for paths that end in ".bsp"; the handle is this block's address.
char g_world[1];
re_sky_s g_skies[2];
re_sequence_s g_sequences[1];
char g_file[4] = {'R', 'I', 'F', 'F'};
// What LoadFile answers once a test has set it, and the paths the lists answer (empty: "file0"...).
const void* g_setFile = nullptr;
int32_t g_setFileSize = 0;
const char* const* g_listedPaths = nullptr;
int32_t g_listedPathCount = 0;
// The record of the last DrawEntity.
qte_entity_render_s g_lastEntity;

void Report(const char* slot, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A call without arguments.
void Report(const char* slot)
{
    if (g_observer)
        g_observer(slot, "");
}

void Report(const char* slot, const char* format, ...)
{
    char arguments[512];
    va_list list;
    va_start(list, format);
    vsnprintf(arguments, sizeof(arguments), format, list);
    va_end(list);
    if (g_observer)
        g_observer(slot, arguments);
}

const char* Text(const char* text)
{
    return text ? text : "(null)";
}

int32_t LoadModel(const char* path, const char* name)
{
    Report("LoadModel", "%s|%s", Text(path), Text(name));
    return strcmp(Text(name), "missing.mdl") == 0 ? -1 : 7;
}

int32_t DrawEntity(qte_entity_render_s* entity)
{
    Report("DrawEntity", "%d", entity->modelIndex);
    memcpy(&g_lastEntity, entity, sizeof(g_lastEntity));
    return 11;
}

int32_t GetSkyList(re_sky_s** skies)
{
    Report("GetSkyList");
    strcpy(g_skies[0].name, "desert");
    strcpy(g_skies[1].name, "night");
    *skies = g_skies;
    return 2;
}

void SetSky(int32_t index)
{
    Report("SetSky", "%d", index);
}

void DrawSky()
{
    Report("DrawSky");
}

uint32_t GetTextureFlags(const char* name)
{
    Report("GetTextureFlags", "%s", name);
    if (strncasecmp(name, "sky", 3) == 0)
        return QTE_TEXTURE_FLAG_SKY;
    if (strcmp(name, "aaatrigger") == 0)
        return QTE_TEXTURE_FLAG_TRIGGER;
    return 0;
}

void SetGame(const qte_re_game_s* game)
{
    Report("SetGame", "%s|%s|%s|%p", game->gameName, game->gamePath, game->modName, game->world);
}

// What the host's view slots answered at the last frame start.
ReHostInterface* g_host = nullptr;
re_camera_s g_frameCamera;
bool g_frameHasCamera = false;
float g_frameTime = -1.0f;
float g_frameClock = -1.0f;

void BeginFrame()
{
    Report("BeginFrame");
    if (!g_host)
        return;
    const re_camera_s* camera = g_host->reHost_GetCamera();
    g_frameHasCamera = camera != nullptr;
    if (camera)
        g_frameCamera = *camera;
    g_host->reHost_GetViewState(&g_frameTime, &g_frameClock);
}

char* NewNames(int32_t count)
{
    char* names = static_cast<char*>(calloc(count, RE_LIST_NAME_SIZE));
    for (int32_t i = 0; i < count; ++i)
        snprintf(names + i * RE_LIST_NAME_SIZE, RE_LIST_NAME_SIZE, "file%d", i);
    return names;
}

// The set paths that end in the pattern's text after its "*".
int32_t ListSetPaths(char** names, const char* pattern)
{
    const char* suffix = pattern[0] == '*' ? pattern + 1 : pattern;
    const size_t suffixLength = strlen(suffix);
    *names = static_cast<char*>(calloc(g_listedPathCount + 1, RE_LIST_NAME_SIZE));
    int32_t count = 0;
    for (int32_t i = 0; i < g_listedPathCount; ++i)
    {
        const size_t length = strlen(g_listedPaths[i]);
        if (length >= suffixLength && strcmp(g_listedPaths[i] + length - suffixLength, suffix) == 0)
            snprintf(*names + RE_LIST_NAME_SIZE * count++, RE_LIST_NAME_SIZE, "%s", g_listedPaths[i]);
    }
    return count;
}

int32_t ListFiles(char** names, const char* pattern)
{
    Report("ListFiles", "%s", pattern);
    if (g_listedPaths)
        return ListSetPaths(names, pattern);
    *names = NewNames(3);
    return 3;
}

int32_t ListModels(char** names)
{
    Report("ListModels");
    if (g_listedPaths)
        return ListSetPaths(names, "");
    *names = NewNames(2);
    return 2;
}

void FreeList(char* names)
{
    Report("FreeList", "%s", names);
    free(names);
}

void GetSequences(int32_t modelIndex, re_sequence_s** sequences, int32_t* count)
{
    Report("GetSequences", "%d", modelIndex);
    strcpy(g_sequences[0].name, "idle");
    *sequences = g_sequences;
    *count = 1;
}

ReWorldHandle LoadWorld(const char* path)
{
    Report("LoadWorld", "%s", path);
    const size_t length = strlen(path);
    return length > 4 && strcmp(path + length - 4, ".bsp") == 0 ? g_world : nullptr;
}

void FreeWorld(ReWorldHandle world)
{
    Report("FreeWorld", "%s", world == g_world ? "world" : "other");
}

void DrawWorld(ReWorldHandle world)
{
    Report("DrawWorld", "%s", world == g_world ? "world" : "other");
}

void* LoadFile(const char* name, int32_t* size)
{
    Report("LoadFile", "%s", name);
    if (g_setFile)
    {
        *size = g_setFileSize;
        return const_cast<void*>(g_setFile);
    }
    *size = sizeof(g_file);
    return g_file;
}

void Unused() {}

int32_t ModelKind(int32_t)
{
    return 0;
}

void FreeFile(void*) {}

ReEngineInterface g_engine = {Unused,    Unused,    LoadModel,       DrawEntity, GetSkyList,
                              SetSky,    DrawSky,   GetTextureFlags, SetGame,    BeginFrame,
                              ModelKind, ListFiles, ListModels,      FreeList,   GetSequences,
                              LoadWorld, FreeWorld, DrawWorld,       LoadFile,   FreeFile};

void OnViewportDraw()
{
    Report("OnViewportDraw");
}

void OnViewportOverlay()
{
    Report("OnViewportOverlay");
}

GsEngineInterface g_simulation = {{Unused, Unused, Unused, Unused}, OnViewportDraw, OnViewportOverlay};
} // namespace

RECORDING_EXPORT void Recording_SetObserver(RecordingObserver observer)
{
    g_observer = observer;
}

// The camera and view state the host answered at the last RE_BeginFrame; false when it had no camera.
RECORDING_EXPORT bool Recording_FrameView(re_camera_s* camera, float* frameTime, float* clock)
{
    *camera = g_frameCamera;
    *frameTime = g_frameTime;
    *clock = g_frameClock;
    return g_frameHasCamera;
}

// The bytes LoadFile answers for every name (null: four bytes "RIFF"); the test owns them.
RECORDING_EXPORT void Recording_SetFile(const void* bytes, int32_t size)
{
    g_setFile = bytes;
    g_setFileSize = size;
}

// The paths ListModels answers, and ListFiles of those that end as its pattern does (null: "file0"...);
// the test owns them.
RECORDING_EXPORT void Recording_SetListedPaths(const char* const* paths, int32_t count)
{
    g_listedPaths = paths;
    g_listedPathCount = count;
}

// The entity record of the last DrawEntity.
RECORDING_EXPORT void Recording_LastEntity(qte_entity_render_s* entity)
{
    memcpy(entity, &g_lastEntity, sizeof(g_lastEntity));
}

// The categories Plugin_GetTexCatList answers; the test owns them.
RECORDING_EXPORT void Recording_SetCategories(qte_textures_category_s** categories, int32_t count)
{
    g_categories = categories;
    g_categoryCount = count;
}

int32_t Plugin_Caps()
{
    return QTE_PLUGIN_CAP_RENDER_ENGINE | QTE_PLUGIN_CAP_TEXTURE_LOADER | QTE_PLUGIN_CAP_GAME_SIMULATION;
}

void Plugin_Init(PluginApi*) {}

uint32_t Plugin_UID()
{
    return 0x5245434F;
}

ReHostInterface* Plugin_ExchangeReIfaces(ReEngineInterface** table, ReHostInterface* host)
{
    *table = &g_engine;
    g_host = host;
    return host;
}

void Plugin_ExchangeGSIfaces(GsEngineInterface** table, GsHostInterface*)
{
    *table = &g_simulation;
}

qte_textures_category_s** Plugin_GetTexCatList(int32_t* count)
{
    Report("GetTexCatList");
    *count = g_categoryCount;
    return g_categories;
}

// Records the texture; the picture stays unloaded.
int32_t Plugin_LoadTextureImages(qte_texture_s* texture, PluginApi* api)
{
    Report("LoadTextureImages", "%s|%s", texture->name, api ? "api" : "no api");
    return 1;
}
