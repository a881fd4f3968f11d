/*
 * Tests the plug-in API's game-configuration calls: which configuration counts as current, which
 * plug-in config entries a configuration sees, and the editing flag. The fixture puts its two
 * configurations into the global g_GameConfigs, binds a new document to the second, and a
 * ScriptedShell plays the settings window. Each test sets shell fields or the global flag, then
 * reads the answer back through the QTE_pApi_ functions.
 */
#include "plugin_host/GameConfigSlots.h"

#include "core/EditorOptions.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "plugin_host/DialogSlots.h"
#include "plugin_host/PluginConfigFile.h"
#include "tests/plugin_host/HostFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// Two configurations in the list, and a document bound to the second.
class GameConfigSlots : public testing::Test
{
protected:
    GameConfigSlots()
    {
        QTE_SetDefaultOptions();
        g_GameConfigs.push_back(&first);
        g_GameConfigs.push_back(&second);
        document = std::make_unique<QTE_Document>();
        // The document's configuration differs from index 0, so the test can tell the
        // settings-window answer from the document's.
        document->m_pGameConfig = &second;
    }
    ~GameConfigSlots() override
    {
        document.reset();
        // g_GameConfigs holds the addresses of this fixture's members, so it must be emptied
        // before they are destroyed.
        g_GameConfigs.clear();
    }

    qte_game_cfg_s first = NamedGameConfig("valve.cfg");
    qte_game_cfg_s second = NamedGameConfig("cstrike.cfg");
    std::unique_ptr<QTE_Document> document;
    ScriptedShell shell;
};
} // namespace

TEST_F(GameConfigSlots, SettingsWindowChoiceWinsOverTheActiveDocument)
{
    // With no active document and the settings window hidden, there is no current configuration.
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), nullptr);
    ActiveDocumentScope active(document.get());
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), &second);

    shell.settingsVisible = true;
    shell.settingsIndex = 0;
    // While the settings window shows, its index into g_GameConfigs decides, here first, although
    // the active document is bound to second.
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), &first);
    // Nothing chosen, or a choice past the list, names no configuration.
    for (int index : {-1, 2})
    {
        shell.settingsIndex = index;
        EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), nullptr) << index;
    }
}

TEST_F(GameConfigSlots, ConfigStringsAreThePathsTheKeyUsesItsOwnAndEveryConfigurations)
{
    qte_plugin_cfg_s* config = QTE_pApi_ReadConfig("plugins/cfg/none.cfg");
    QTE_AddPluginCfgEntry(config, "wads/all", nullptr);
    QTE_AddPluginCfgEntry(config, "wads/valve", &first);
    QTE_AddPluginCfgEntry(config, "wads/also_all", nullptr);
    QTE_AddPluginCfgEntry(config, "wads/cstrike", &second);
    // The path is 300 characters long but comes back cut to 255.
    QTE_AddPluginCfgEntry(config, std::string(300, 'l').c_str(), &second);

    struct Case
    {
        const qte_game_cfg_s* key;
        std::vector<std::string> paths;
    };
    // A null key sees only the entries added with null. A configuration sees those plus its own,
    // in the order they were added.
    const Case cases[] = {
        {nullptr, {"wads/all", "wads/also_all"}},
        {&first, {"wads/all", "wads/valve", "wads/also_all"}},
        {&second, {"wads/all", "wads/also_all", "wads/cstrike", std::string(255, 'l')}},
    };
    for (const Case& c : cases)
    {
        qte_list_name_t* names = nullptr;
        int32_t count = -1;
        // The array is both returned and stored through names, and count is set to its length. The
        // caller frees it with QTE_pApi_Free.
        qte_list_name_t* result = QTE_pApi_GetConfigStrings(&config->entries, c.key, &names, &count);
        EXPECT_EQ(result, names);
        ASSERT_EQ(count, static_cast<int32_t>(c.paths.size()));
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(result[i], c.paths[static_cast<size_t>(i)]);
        QTE_pApi_Free(result);
    }
    QTE_pApi_FreeConfig(config);
}

TEST_F(GameConfigSlots, EditingFlagIsAnsweredAsSet)
{
    EXPECT_FALSE(QTE_pApi_IsGameConfigEditing());
    g_bGameConfigEditing = true;
    EXPECT_TRUE(QTE_pApi_IsGameConfigEditing());
    // The flag is global, so it is reset for the tests that follow.
    g_bGameConfigEditing = false;
}
