/*
 * Thin calls into a texture plug-in's library: the category list goes through an entry point
 * looked up by name, while image loading uses a function pointer the plug-in record already holds.
 */
#include "plugin_host/TexturePluginCalls.h"

#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginApiTable.h"

qte_textures_category_s** QTE_GetTexCatList(QTE_BasicPlugin* plugin, int32_t* count)
{
    *count = 0;
    auto getList = reinterpret_cast<Plugin_GetTexCatListFn>(
        QTE_FindPluginEntry(plugin->m_hModule, "Plugin_GetTexCatList"));
    if (!getList)
        return nullptr;
    return getList(count);
}

int32_t QTE_LoadTextureImages(QTE_BasicPlugin* plugin, qte_texture_s* texture)
{
    return plugin->m_pfnLoadTextureImages(texture, &g_PluginApi);
}
