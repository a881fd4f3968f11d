/*
 * Test helper that makes plug-in records, puts them in the loader's global lists and can open a
 * test library for a record. Its destructor empties all five lists before the owned records are
 * freed, so no list keeps a pointer to a freed record.
 */
#pragma once

#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLists.h"

#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

// Plug-in records in the lists the loader fills, some over a test library; out of the lists again at the
// end.
class ListedPlugins
{
public:
    ~ListedPlugins()
    {
        for (TPluginList* list :
             {&g_TexturePlugins, &g_ExportPlugins, &g_RenderPlugins, &g_GameSimPlugins, &g_AllPlugins})
            list->clear();
    }
    QTE_BasicPlugin* Add(TPluginList& list, uint32_t uid, const char* description,
                         const char* library = nullptr)
    {
        records.push_back(std::make_unique<QTE_BasicPlugin>());
        QTE_BasicPlugin* plugin = records.back().get();
        plugin->m_uUID = uid;
        strcpy(plugin->m_szDescription, description);
        if (library)
            plugin->m_hModule = dlopen(library, RTLD_NOW | RTLD_LOCAL);
        list.push_back(plugin);
        return plugin;
    }
    static std::string Log(const QTE_BasicPlugin* plugin)
    {
        // Looks up Loader_Log in the record's library and returns its text, or <no log> when the
        // symbol is absent.
        auto log = reinterpret_cast<const char* (*)()>(dlsym(plugin->m_hModule, "Loader_Log"));
        return log ? log() : "<no log>";
    }

private:
    std::vector<std::unique_ptr<QTE_BasicPlugin>> records;
};
