#pragma once

#include "plugins/plugin_api/RenderRecords.h"

#include <cstddef>
#include <cstdint>

struct qte_entity_render_s;

// The render-engine plug-in's table, in a table the plug-in owns and keeps unchanged for its whole life;
// the host keeps only its address. Memory crosses by loan: name lists go back through RE_FreeList, files
// through RE_FreeFile and worlds through RE_FreeWorld; sky and sequence records stay the plug-in's. Slot
// order is fixed; a slot is 8 bytes here.
struct ReEngineInterface
{
    void (*RE_Init)();
    void (*RE_Shutdown)();
    int32_t (*RE_LoadModel)(const char* path, const char* name); // path may be null; -1 when it fails
    int32_t (*RE_DrawEntity)(qte_entity_render_s* entity);
    int32_t (*RE_GetSkyList)(re_sky_s** skies); // the count
    void (*RE_SetSky)(int32_t index);
    void (*RE_DrawSky)();
    uint32_t (*RE_GetTextureFlags)(const char* textureName); // 1 sky, 8 trigger, else 0
    void (*RE_SetGame)(const qte_re_game_s* game);
    void (*RE_BeginFrame)();
    int32_t (*RE_GetModelKind)(int32_t modelIndex);
    // A new array of RE_LIST_NAME_SIZE-byte names in *names; the result is their count.
    int32_t (*RE_ListFiles)(char** names, const char* pattern);
    int32_t (*RE_ListModels)(char** names);
    void (*RE_FreeList)(char* names);
    void (*RE_GetSequences)(int32_t modelIndex, re_sequence_s** sequences, int32_t* count);
    ReWorldHandle (*RE_LoadWorld)(const char* mapPath); // null for a path that is no compiled world
    void (*RE_FreeWorld)(ReWorldHandle world);
    void (*RE_DrawWorld)(ReWorldHandle world);
    void* (*RE_LoadFile)(const char* name, int32_t* size);
    void (*RE_FreeFile)(void* bytes);
};

constexpr size_t RE_ENGINE_SLOT_COUNT = 20;

static_assert(sizeof(ReEngineInterface) == RE_ENGINE_SLOT_COUNT * sizeof(void (*)()));
static_assert(sizeof(ReEngineInterface) == 160);
