#pragma once

#include "plugin_host/BasicPlugin.h"
#include "plugins/plugin_api/RenderRecords.h"

#include <cstdint>

struct ReEngineInterface;
struct qte_entity_render_s;

// The render-engine plug-in: the host reaches its engine table only through these methods, each calling
// the slot of the same name with its arguments and returning its result. GUI thread only.
//
// GL: the slots that make GL objects of a game or world (LoadModel, SetGame, LoadWorld, FreeWorld) run
// with the shared context current, which the methods make current first and leave current, since EGL
// need not have any context current on the calling thread. DrawSky and the drawing slots use the
// frame's context; SetSky uses the textures browser's view and leaves it current.
class QTE_RePlugin : public QTE_BasicPlugin
{
public:
    // The plug-in's table, which it keeps unchanged for its whole life.
    ReEngineInterface* m_pEngine;

    explicit QTE_RePlugin(ReEngineInterface* engine) : m_pEngine(engine) {}

    // The model's index, -1 when the plug-in cannot load it; path may be null.
    int32_t LoadModel(const char* path, const char* name);
    int32_t DrawEntity(qte_entity_render_s* entity);
    // The plug-in's sky records (they stay the plug-in's) and their count.
    int32_t GetSkyList(re_sky_s** skies);
    void SetSky(int32_t index);
    void DrawSky();
    // 1 for sky textures, 8 for trigger textures, else 0.
    uint32_t GetTextureFlags(const char* textureName);
    void SetGame(const qte_re_game_s* game);
    void BeginFrame();
    // New arrays of RE_LIST_NAME_SIZE-byte names and their count; given back with FreeList.
    int32_t ListFiles(char** names, const char* pattern);
    int32_t ListModels(char** names);
    void FreeList(char* names);
    void GetSequences(int32_t modelIndex, re_sequence_s** sequences, int32_t* count);
    // Null for a path that is no compiled world.
    ReWorldHandle LoadWorld(const char* mapPath);
    // Nothing is given back while the program closes (or has no main window): the plug-in's game
    // contexts may already be gone.
    void FreeWorld(ReWorldHandle world);
    void DrawWorld(ReWorldHandle world);
    // The file's bytes, which stay the plug-in's.
    void* LoadFile(const char* name, int32_t* size);
};
