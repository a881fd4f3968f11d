/*
 * Checks each texture plug-in's identity as the host sees it after loading. That identity is the
 * texture-loader capability alone, its exact description, and a uid equal to ElfHash of the
 * description converted from this file's UTF-8 to Windows-1251. It also checks the exports a
 * texture loader needs and that there is no serializer export.
 */
#include "core/common/ElfHash.h"
#include "core/common/Windows1251.h"
#include "tests/support/PluginTestHost.h"

#include <gtest/gtest.h>

// Game configurations store a texture loader's identity, the hash of its description's Windows-1251
// bytes, so the texts are stored data.
TEST(TexturePluginIdentity, AsTheHostStoresIt)
{
    struct Case
    {
        const char* library;
        const char* description;
        uint32_t uid;
    };
    const Case cases[] = {
        {"Plendo", "Базовый загрузчик текстур(Plendo.dll)", 191975177u},
        {"Ruvick", "Загрузчик Half-life WAD3(Ruvick.dll)", 60337561u},
    };
    PluginTestHost host;
    for (const Case& c : cases)
    {
        std::unique_ptr<LoadedPlugin> plugin = host.Load(c.library);
        ASSERT_NE(plugin, nullptr);
        // 0x10 is QTE_PLUGIN_CAP_TEXTURE_LOADER with no other bit set.
        EXPECT_EQ(plugin->caps, 0x10) << c.library;
        EXPECT_EQ(plugin->description, c.description);
        EXPECT_EQ(plugin->uid, c.uid) << c.library;
        EXPECT_EQ(ElfHash(QTE_Utf8ToWin1251(c.description).c_str()), c.uid) << c.library;
        for (const char* name :
             {"Plugin_GetTexCatList", "Plugin_LoadTextureImages", "Plugin_Config", "Plugin_Shutdown"})
            EXPECT_NE(plugin->Find(name), nullptr) << c.library << " " << name;
        EXPECT_EQ(plugin->Find("Plugin_GetSI"), nullptr) << c.library;
    }
}
