#pragma once

#include <cstdint>

class QTE_BasicPlugin;
class QTE_RePlugin;
struct qte_entity_render_s;
struct qte_re_game_s;
struct qte_textures_category_s;
struct re_sky_s;

// What the document layer needs of the plug-in host, which lies above it: the host installs these
// calls at start-up. Until then no plug-in is loaded (the defaults find none).
struct QTE_PluginServices
{
    // The loaded plug-in of that identity (QTE_FindPluginByUID); null when none.
    QTE_BasicPlugin* (*findPluginByUID)(uint32_t uid);
    // The plug-in's description text.
    const char* (*description)(const QTE_BasicPlugin* plugin);
    // The plug-in as a render-engine wrapper; null when it draws nothing.
    QTE_RePlugin* (*renderPlugin)(QTE_BasicPlugin* plugin);
    // QTE_RePlugin::LoadModel: the model index, -1 when the model cannot be loaded.
    int (*loadModel)(QTE_RePlugin* plugin, const char* path, const char* name);
    // The texture plug-in's categories for the current game configuration (QTE_GetTexCatList), their
    // number written to count; may be left null by callers that fill the other calls only.
    qte_textures_category_s** (*textureCategories)(QTE_BasicPlugin* plugin, int32_t* count);
    // QTE_RePlugin::DrawEntity, DrawSky and DrawWorld; the plug-in reads and writes the entity's render
    // record in place. May be left null: nothing is drawn then.
    void (*drawEntity)(QTE_RePlugin* plugin, qte_entity_render_s* entity);
    void (*drawSky)(QTE_RePlugin* plugin);
    void (*drawWorld)(QTE_RePlugin* plugin, uintptr_t world);
    // QTE_RePlugin::SetGame, LoadWorld (0 for a path that is no compiled world), FreeWorld and
    // GetTextureFlags. May be left null: the document then tells and asks the plug-in nothing.
    void (*setGame)(QTE_RePlugin* plugin, const qte_re_game_s* game);
    uintptr_t (*loadWorld)(QTE_RePlugin* plugin, const char* mapPath);
    void (*freeWorld)(QTE_RePlugin* plugin, uintptr_t world);
    uint32_t (*textureFlags)(QTE_RePlugin* plugin, const char* textureName);
    // QTE_RePlugin::GetSkyList (the count; the records stay the plug-in's) and SetSky with an index into
    // that list. May be left null: a loaded map's sky is then not applied.
    int32_t (*getSkyList)(QTE_RePlugin* plugin, re_sky_s** skies);
    void (*setSky)(QTE_RePlugin* plugin, int32_t index);
};

// The installed calls; null puts the defaults back.
void QTE_SetPluginServices(const QTE_PluginServices* services);
const QTE_PluginServices& QTE_GetPluginServices();
