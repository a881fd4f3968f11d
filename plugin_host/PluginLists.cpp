/*
 * Defines the capability lists and two linear searches over them, each in load order.
 */
#include "plugin_host/PluginLists.h"

#include "plugin_host/BasicPlugin.h"

TPluginList g_TexturePlugins;
TPluginList g_ExportPlugins;
TPluginList g_ImportPlugins;
TPluginList g_RenderPlugins;
TPluginList g_GameSimPlugins;
TPluginList g_AllPlugins;

void QTE_ListMapExporters(TPluginList& exporters)
{
    // Cleared first, so the caller's list holds only this call's result.
    exporters.clear();
    for (QTE_BasicPlugin* plugin : g_ExportPlugins)
        if (!(plugin->m_iCaps & QTE_PLUGIN_CAP_RENDER_ENGINE))
            exporters.push_back(plugin);
}

QTE_BasicPlugin* QTE_FindPluginByUID(uint32_t uid)
{
    for (QTE_BasicPlugin* plugin : g_AllPlugins)
        if (plugin->m_uUID == uid)
            return plugin;
    return nullptr;
}
