// A plug-in that a game configuration names is said by its file when it is one of the editor's own, and
// each such configuration of a plug-in that is not loaded as one of its kind is one line.
#include "plugin_host/ConfiguredPlugins.h"

#include "document/GameConfig.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
class ConfiguredPlugins : public BuiltPluginFixture
{
protected:
    ~ConfiguredPlugins() override
    {
        QTE_FreeSerializers();
        QTE_UnloadAllPlugins();
        g_GameConfigs.clear();
    }

    GLTestContext gl;
    ImageLibraryScope library;
};

TEST_F(ConfiguredPlugins, EachOfTheEditorsOwnPlugInsIsNamedByItsFile)
{
    // In the loader's order, the order of their names.
    const char* names[] = {"Dostrel", "Kelbor", "Morvi", "Pavrel", "Plendo", "Ruvick", "Sarvin", "Tessik"};
    for (const char* name : names)
        InstallBuilt(name);
    QTE_LoadAllPlugins();
    ASSERT_EQ(g_AllPlugins.count, std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(QTE_PluginNameOfIdentity(g_AllPlugins[i]->m_uUID),
                  std::string("plugins/") + names[i] + ".so");
    EXPECT_EQ(QTE_PluginNameOfIdentity(12345), "с идентификатором 12345");
}

TEST_F(ConfiguredPlugins, APlugInNotLoadedAsTheKindTheConfigurationNamesItForIsOneLine)
{
    InstallBuilt("Plendo");
    QTE_LoadAllPlugins();
    qte_game_cfg_s config{};
    strcpy(config.m_szGameName, "Half-Life");
    strcpy(config.m_szConfigPath, "configs/halflife.cfg");
    // Plendo, loaded, draws nothing; Ruvick is not there.
    config.m_uidTextureLoader = 60337561;
    config.m_uidRenderEngine = 191975177;
    g_GameConfigs.push_back(&config);
    EXPECT_EQ(
        QTE_ConfiguredPluginsNotLoaded(),
        (std::vector<std::string>{"Плагин текстур plugins/Ruvick.so, названный игровой конфигурацией "
                                  "configs/halflife.cfg, не загружен: у её карт не будет текстур",
                                  "Плагин plugins/Plendo.so, названный игровой конфигурацией "
                                  "configs/halflife.cfg плагином отрисовки, им не является: её карты не "
                                  "покажут моделей"}));

    config.m_uidTextureLoader = 191975177;
    config.m_uidRenderEngine = 0;
    EXPECT_TRUE(QTE_ConfiguredPluginsNotLoaded().empty());
}
} // namespace
