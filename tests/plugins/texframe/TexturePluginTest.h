#pragma once

#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/PluginTestHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A texture plug-in loaded into a test host after the test has written its folder-list file (the
// plug-in builds its categories when it is loaded), with a folder for the textures' files.
class TexturePluginTest : public testing::Test
{
protected:
    // The library's name and its folder-list file below the program folder.
    TexturePluginTest(const char* library, const char* configFile)
        : m_library(library), m_configFile(configFile)
    {
    }

    // Writes the folder-list file.
    void WriteConfig(const std::string& text) { host.files.write(m_configFile, text); }
    std::string ReadConfig() const { return host.files.read(m_configFile); }

    void Load()
    {
        plugin = host.Load(m_library);
        ASSERT_NE(plugin, nullptr);
    }

    // The categories for the host's current configuration.
    std::vector<qte_textures_category_s*> Categories(qte_textures_category_s*** list = nullptr)
    {
        int32_t count = -1;
        qte_textures_category_s** items =
            plugin->Export<Plugin_GetTexCatListFn>("Plugin_GetTexCatList")(&count);
        if (list)
            *list = items;
        return std::vector<qte_textures_category_s*>(items, items + count);
    }

    // The category's texture names in list order.
    static std::vector<std::string> Names(const qte_textures_category_s* category)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < category->textures.count; ++i)
            names.push_back(category->textures.data[i]->name);
        return names;
    }

    void LoadImage(qte_texture_s* texture)
    {
        plugin->Export<Plugin_LoadTextureImagesFn>("Plugin_LoadTextureImages")(texture, host.api());
    }

    void Configure() { plugin->Export<Plugin_ConfigFn>("Plugin_Config")(host.api()); }

    PluginTestHost host;
    std::unique_ptr<LoadedPlugin> plugin;
    TempDir dir;

private:
    const char* m_library;
    std::string m_configFile;
};
