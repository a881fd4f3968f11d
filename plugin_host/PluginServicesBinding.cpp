/*
 * Builds a static service table for the document layer. It starts from the current table and
 * overrides the plug-in entries with thin adapters that forward to QTE_RePlugin methods or the
 * plug-in lists. It installs the table together with the texture-load hook. Uninstall clears both
 * hooks by passing null.
 */
#include "plugin_host/PluginServicesBinding.h"

#include "core/TexturePluginLoad.h"
#include "document/Document.h"
#include "document/PluginServices.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/RePlugin.h"
#include "plugin_host/TexturePluginCalls.h"

namespace
{
QTE_PluginServices g_services;

// World handles travel through the document layer as uintptr_t and are cast back here. LoadWorld
// casts the other way, so a handle round-trips unchanged.
ReWorldHandle WorldHandle(uintptr_t world)
{
    return reinterpret_cast<ReWorldHandle>(world);
}

const char* Description(const QTE_BasicPlugin* plugin)
{
    return plugin->m_szDescription;
}

// A render-engine plug-in's only record is its wrapper.
QTE_RePlugin* RenderPlugin(QTE_BasicPlugin* plugin)
{
    // The capability bit is the only check before the downcast. It holds because the loader
    // requires Plugin_ExchangeReIfaces for that bit and then wraps the engine in a QTE_RePlugin.
    if (!plugin || !(plugin->m_iCaps & QTE_PLUGIN_CAP_RENDER_ENGINE))
        return nullptr;
    return static_cast<QTE_RePlugin*>(plugin);
}

int LoadModel(QTE_RePlugin* plugin, const char* path, const char* name)
{
    return plugin->LoadModel(path, name);
}

void DrawEntity(QTE_RePlugin* plugin, qte_entity_render_s* entity)
{
    plugin->DrawEntity(entity);
}

void DrawSky(QTE_RePlugin* plugin)
{
    plugin->DrawSky();
}

void DrawWorld(QTE_RePlugin* plugin, uintptr_t world)
{
    plugin->DrawWorld(WorldHandle(world));
}

void SetGame(QTE_RePlugin* plugin, const qte_re_game_s* game)
{
    plugin->SetGame(game);
}

uintptr_t LoadWorld(QTE_RePlugin* plugin, const char* mapPath)
{
    return reinterpret_cast<uintptr_t>(plugin->LoadWorld(mapPath));
}

void FreeWorld(QTE_RePlugin* plugin, uintptr_t world)
{
    plugin->FreeWorld(WorldHandle(world));
}

uint32_t TextureFlags(QTE_RePlugin* plugin, const char* textureName)
{
    return plugin->GetTextureFlags(textureName);
}

int32_t GetSkyList(QTE_RePlugin* plugin, re_sky_s** skies)
{
    return plugin->GetSkyList(skies);
}

void SetSky(QTE_RePlugin* plugin, int32_t index)
{
    plugin->SetSky(index);
}

// On the GUI thread and on the background loader's.
bool LoadThroughDocumentPlugin(QTE_Document* document, qte_texture_s* texture)
{
    QTE_BasicPlugin* plugin = document->m_pTexturePlugin;
    // Without a texture plug-in on the document, false tells the caller nothing was loaded.
    // Otherwise the load counts as done, whatever QTE_LoadTextureImages achieved.
    if (!plugin)
        return false;
    QTE_LoadTextureImages(plugin, texture);
    return true;
}
} // namespace

void QTE_InstallPluginServices()
{
    // Copying the current table first keeps every entry not set below at its existing value.
    g_services = QTE_GetPluginServices();
    g_services.findPluginByUID = QTE_FindPluginByUID;
    g_services.description = Description;
    g_services.renderPlugin = RenderPlugin;
    g_services.loadModel = LoadModel;
    g_services.textureCategories = QTE_GetTexCatList;
    g_services.drawEntity = DrawEntity;
    g_services.drawSky = DrawSky;
    g_services.drawWorld = DrawWorld;
    g_services.setGame = SetGame;
    g_services.loadWorld = LoadWorld;
    g_services.freeWorld = FreeWorld;
    g_services.textureFlags = TextureFlags;
    g_services.getSkyList = GetSkyList;
    g_services.setSky = SetSky;
    QTE_SetPluginServices(&g_services);
    QTE_SetTexturePluginLoad(LoadThroughDocumentPlugin);
}

void QTE_UninstallPluginServices()
{
    QTE_SetTexturePluginLoad(nullptr);
    QTE_SetPluginServices(nullptr);
}
