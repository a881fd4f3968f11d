/*
 * Implements the engine table the host calls. Each slot forwards to the current game context, the
 * current world or the frame state, and answers with an empty result (null, 0 or -1) while no game
 * is selected. Worlds the host loads stay in g_heldWorlds until the host frees them or the engine
 * shuts down. RE_ExchangeInterfaces hands the table out, and RE_ShutdownEngine tears things down
 * in order: worlds, contexts, shared BSP data, reload command, then GL entry points.
 */
#include "plugins/Pavrel/EngineTable.h"

#include "plugins/Pavrel/BspShared.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/HL1Bsp.h"
#include "plugins/Pavrel/PavrelGL.h"
#include "plugins/Pavrel/ShaderProgram.h"
#include "plugins/Pavrel/SkyBox.h"
#include "plugins/plugin_api/ReEngineInterface.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
// The worlds handed to the host and not given back: while the program closes the host gives none
// back, so they go with the engine's shutdown.
std::vector<RE_HL1Bsp*> g_heldWorlds;

void RE_Init() {}

int32_t RE_LoadModel(const char* path, const char* name)
{
    RE_FillGLEntryPointsOnce();
    RE_GameContext* context = RE_CurrentContext();
    // -1 is the no-model index, the same value the context returns when it cannot make a model.
    return context ? context->LoadModel(path, name) : -1;
}

int32_t RE_DrawEntity(qte_entity_render_s* entity)
{
    if (RE_GameContext* context = RE_CurrentContext(); context && entity)
        context->DrawEntity(entity);
    return 0;
}

int32_t RE_GetSkyList(re_sky_s** skies)
{
    *skies = nullptr;
    RE_GameContext* context = RE_CurrentContext();
    if (!context)
        return 0;
    *skies = context->Skies().data;
    return static_cast<int32_t>(context->Skies().count);
}

uint32_t RE_GetTextureFlags(const char* textureName)
{
    if (!textureName)
        return 0;
    // Names match ignoring letter case; any other name, and null, has no flags.
    if (strcasecmp(textureName, "sky") == 0)
        return QTE_TEXTURE_FLAG_SKY;
    if (strcasecmp(textureName, "aaatrigger") == 0)
        return QTE_TEXTURE_FLAG_TRIGGER;
    return 0;
}

void RE_SetGame(const qte_re_game_s* game)
{
    RE_FillGLEntryPointsOnce();
    // A record missing any of its three texts is ignored, and the current game stays as it was.
    if (game && game->gameName && game->gamePath && game->modName)
        RE_SelectGame(game);
}

int32_t RE_GetModelKind(int32_t index)
{
    RE_GameContext* context = RE_CurrentContext();
    return context ? context->GetModelKind(index) : 0;
}

int32_t RE_ListFiles(char** names, const char* pattern)
{
    *names = nullptr;
    RE_GameContext* context = RE_CurrentContext();
    if (!context || !pattern)
        return 0;
    // Built fresh on each call; the sorted block goes to the host, which gives it back through
    // RE_FreeList.
    RE_FileNameList list;
    context->FileSystem().ListFiles(list, pattern);
    int32_t count = 0;
    *names = RE_SortedNameBlock(list, &count);
    return count;
}

int32_t RE_ListModels(char** names)
{
    *names = nullptr;
    RE_GameContext* context = RE_CurrentContext();
    if (!context)
        return 0;
    RE_FileNameList list;
    // All three patterns append to one list, so .mdl, .spr and .bsp names come back sorted
    // together.
    for (const char* pattern : {"*.mdl", "*.spr", "*.bsp"})
        context->FileSystem().ListFiles(list, pattern);
    int32_t count = 0;
    *names = RE_SortedNameBlock(list, &count);
    return count;
}

void RE_FreeList(char* names)
{
    free(names);
}

void RE_GetSequences(int32_t index, re_sequence_s** sequences, int32_t* count)
{
    *sequences = nullptr;
    *count = 0;
    if (RE_GameContext* context = RE_CurrentContext())
        context->GetSequences(index, sequences, count);
}

ReWorldHandle RE_LoadWorld(const char* mapPath)
{
    RE_FillGLEntryPointsOnce();
    if (!mapPath)
        return nullptr;
    // Only the text after the last dot is checked, and only for containing "bsp", so "a.bsp2"
    // passes while a path without a dot is refused.
    const char* dot = strrchr(mapPath, '.');
    if (!dot || !strstr(dot + 1, "bsp"))
        return nullptr;
    // A world that fails to load is deleted here, so the host only ever receives loaded worlds.
    auto* world = new RE_HL1Bsp(mapPath, mapPath);
    if (!world->IsLoaded())
    {
        delete world;
        return nullptr;
    }
    g_heldWorlds.push_back(world);
    return world;
}

void RE_FreeWorld(ReWorldHandle handle)
{
    auto* world = static_cast<RE_HL1Bsp*>(handle);
    // Dropped from the held list and cleared as current before deletion, so shutdown cannot delete
    // it again and no draw reaches it.
    std::erase(g_heldWorlds, world);
    RE_ForgetWorld(world);
    delete world;
}

void RE_DrawWorld(ReWorldHandle handle)
{
    if (handle)
        static_cast<RE_HL1Bsp*>(handle)->DrawWorld();
}

void* RE_LoadFile(const char* name, int32_t* size)
{
    *size = 0;
    RE_GameContext* context = RE_CurrentContext();
    // The context records the lent bytes, so RE_FreeFile can find the context that owns them.
    return context && name ? context->LoadFile(name, size) : nullptr;
}

void RE_FreeFile(void* bytes)
{
    // RE_FreeLentFile searches every context, so a file lent before a game switch is still freed
    // by the context that lent it.
    if (bytes)
        RE_FreeLentFile(bytes);
}

// Aggregate initialisation fills the slots by position, so this order must match
// ReEngineInterface's fields; swapping two entries would call the wrong function.
ReEngineInterface g_engineTable = {
    RE_Init,         RE_ShutdownEngine, RE_LoadModel,       RE_DrawEntity, RE_GetSkyList,
    RE_SetSky,       RE_DrawSky,        RE_GetTextureFlags, RE_SetGame,    RE_BeginFrame,
    RE_GetModelKind, RE_ListFiles,      RE_ListModels,      RE_FreeList,   RE_GetSequences,
    RE_LoadWorld,    RE_FreeWorld,      RE_DrawWorld,       RE_LoadFile,   RE_FreeFile,
};
} // namespace

ReHostInterface* RE_ExchangeInterfaces(ReEngineInterface** engine, ReHostInterface* host)
{
    RE_FillGLEntryPoints();
    // The host table is kept before the engine table is handed out, since RE_BeginFrame reads it.
    RE_KeepHost(host);
    *engine = &g_engineTable;
    return host;
}

void RE_ShutdownEngine()
{
    // Each world stops being current before it is deleted; worlds go before their contexts, and
    // the GL entry points are forgotten last.
    for (RE_HL1Bsp* world : g_heldWorlds)
    {
        RE_ForgetWorld(world);
        delete world;
    }
    g_heldWorlds.clear();
    RE_DestroyContexts();
    RE_ForgetBspShared();
    RE_ForgetReloadCommand();
    RE_ForgetGLEntryPoints();
}
