/*
 * Tests for game configuration files: reading them, writing them back, creating them, finding them
 * by stored name and reloading the whole folder. Before each test the fixture writes a pak into
 * the scratch directory and starts the file system. Afterwards it frees all configurations and
 * shuts the file system down. LoadText writes a file, loads it, and returns the newly appended
 * entry of g_GameConfigs, or null if nothing was added. Logged searches the console log file.
 * Plugin names written as comments come from the installed plugin services, and a reload notifies
 * the list-refresh callback.
 */
#include "document/GameConfig.h"

#include "core/FileSystem.h"
#include "document/Game.h"
#include "document/PluginServices.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/PakBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Backslashes in the paths are kept literally. The Other entry under BuildPrograms is not a
// ProgramDefinition. One plugin uid is negative, and both carry trailing comments. The stored name
// matches the file the tests load this text from.
const char* const FULL_CONFIG = R"(GameConfig
{
    m_szOriginalFileName = "configs/valve.cfg";
    m_szGameName = "Half-Life";
    m_szGameExePath = "C:\Games\hl.exe";
    m_szGamePath = "C:\Games\Half-Life";
    m_szModName = "valve";
    m_szDefaultPointEntity = "info_player_start";
    m_szDefaultBrushEntity = "func_wall";
    m_iGridSize = "8192";
    m_fDefaultTextureScale = "0.500000";
    m_iDefaultLightmapScale = "16";
    ClassDefinitions
    {
        first = "fgd\halflife.fgd";
        anything = "fgd/extra.fgd";
    }
    BuildPrograms
    {
        ProgramDefinition { Alias = "csg"; Description = "Геометрия"; Path = "tools/hlcsg"; }
        Other { Alias = "skip"; }
        ProgramDefinition { Alias = "bsp"; Path = "tools/hlbsp"; }
    }
    m_uidRenderEngine = "203356856";// Pavrel
    m_uidTextureLoader = "-2";// Нет
}
)";

class GameConfig : public testing::Test
{
protected:
    GameConfig()
    {
        // The pak is written before QTE_FS_Init, so the file system starts with it already in the
        // folder.
        app.dir().write("zzzeditor.pak", PakBuilder().add("readme.txt", "x").build());
        QTE_FS_Init();
    }
    ~GameConfig() override
    {
        // Configurations are freed while the file system is still running.
        QTE_FreeGameConfigs();
        QTE_FS_Shutdown();
    }

    qte_game_cfg_s* LoadText(const std::string& name, const std::string& text)
    {
        app.dir().write(name, text);
        uint32_t before = g_GameConfigs.count;
        QTE_LoadGameConfig(name.c_str());
        // A failed load appends nothing, so comparing counts separates failure from success; on
        // success the new entry is last.
        return g_GameConfigs.count > before ? g_GameConfigs[g_GameConfigs.count - 1] : nullptr;
    }

    bool Logged(const std::string& text) const
    {
        return app.read("conlog.txt").find(text) != std::string::npos;
    }

    AppDirectoryScope app;
};
} // namespace

TEST_F(GameConfig, FieldsListsAndProgramsAreRead)
{
    qte_game_cfg_s* config = LoadText("configs/valve.cfg", FULL_CONFIG);
    ASSERT_NE(config, nullptr);
    EXPECT_STREQ(config->m_szOriginalFileName, "configs/valve.cfg");
    EXPECT_STREQ(config->m_szGameName, "Half-Life");
    EXPECT_STREQ(config->m_szGamePath, "C:\\Games\\Half-Life");
    EXPECT_STREQ(config->m_szDefaultBrushEntity, "func_wall");
    EXPECT_EQ(config->m_iGridSize, 8192);
    EXPECT_FLOAT_EQ(config->m_fDefaultTextureScale, 0.5f);
    EXPECT_EQ(config->m_iDefaultLightmapScale, 16);
    // The uid is read as unsigned: "-2" wraps to 0xFFFFFFFE, and m_uidMapExporter, absent from the
    // text, stays 0.
    EXPECT_EQ(config->m_uidRenderEngine, 203356856u);
    EXPECT_EQ(config->m_uidTextureLoader, 0xFFFFFFFEu);
    EXPECT_EQ(config->m_uidMapExporter, 0u);
    ASSERT_EQ(config->m_iFGDCount, 2);
    EXPECT_STREQ(config->m_pszFGDFiles[0], "fgd\\halflife.fgd");
    EXPECT_STREQ(config->m_pszFGDFiles[1], "fgd/extra.fgd");
    // Only the two ProgramDefinition entries count; Other is skipped, so bsp sits at index 1.
    ASSERT_EQ(config->m_iBuildProgramCount, 2);
    EXPECT_STREQ(config->m_pBuildPrograms[0].m_szDescription, "Геометрия");
    EXPECT_STREQ(config->m_pBuildPrograms[1].m_szAlias, "bsp");
    // A missing Description leaves an empty string.
    EXPECT_STREQ(config->m_pBuildPrograms[1].m_szDescription, "");
    EXPECT_STREQ(config->m_pBuildPrograms[1].m_szPath, "tools/hlbsp");
}

TEST_F(GameConfig, UnreadableOrSectionlessFilesAddNothing)
{
    QTE_LoadGameConfig("configs/none.cfg");
    EXPECT_TRUE(Logged("Dev Fail(): QTE_LoadGameConfig() - не могу открыть файл configs/none.cfg"));
    // A file with no GameConfig section is readable but adds no configuration.
    EXPECT_EQ(LoadText("configs/other.cfg", "Options { a = 1; }"), nullptr);
    EXPECT_EQ(g_GameConfigs.count, 0u);
}

TEST_F(GameConfig, MissingSubsectionsLeaveEmptyLists)
{
    qte_game_cfg_s* config = LoadText("configs/bare.cfg", "GameConfig { m_szGameName = \"Bare\"; }");
    ASSERT_NE(config, nullptr);
    // The stored name is taken only from the text and is not filled in from the file path.
    EXPECT_STREQ(config->m_szOriginalFileName, "");
    EXPECT_EQ(config->m_iFGDCount, 0);
    EXPECT_EQ(config->m_iBuildProgramCount, 0);
    EXPECT_TRUE(Logged("секция \"BuildPrograms\" не найдена в секции \"GameConfig\""));
    EXPECT_TRUE(Logged("секция \"ClassDefinitions\" не найдена в секции \"GameConfig\""));
}

TEST_F(GameConfig, WrittenFileIsReadBackWithTheSameValues)
{
    qte_game_cfg_s* config = LoadText("configs/valve.cfg", FULL_CONFIG);
    ASSERT_TRUE(QTE_UpdateConfig(config));
    std::string written = app.read("configs/valve.cfg");
    // This line is written with a space after the semicolon, unlike the field lines below.
    EXPECT_NE(written.find("\tm_szOriginalFileName = \"configs/valve.cfg\"; \n"), std::string::npos);
    // The original FGD keys are not kept; entries are written back under four-digit indices
    // starting at 0000.
    EXPECT_NE(
        written.find(
            "\tClassDefinitions\n\t{\n\t\t0000 = \"fgd\\halflife.fgd\";\n\t\t0001 = \"fgd/extra.fgd\";\n"
            "\t}\n"),
        std::string::npos)
        << written;
    EXPECT_NE(written.find("\tm_fDefaultTextureScale = \"0.500000\";\n"), std::string::npos);
    EXPECT_NE(written.find("\tm_uidTextureLoader = \"-2\";// Нет\n"), std::string::npos);
    // No plugin services are installed, so the render engine's comment becomes the fallback text
    // instead of the one in the source file.
    EXPECT_NE(written.find("\tm_uidRenderEngine = \"203356856\";// Нет\n"), std::string::npos);
    EXPECT_FALSE(app.dir().exists("configs/valve.cfg.tmp"));

    qte_game_cfg_s* again = LoadText("configs/valve.cfg", written);
    ASSERT_NE(again, nullptr);
    // Bytes are compared up to m_iFGDCount and again from m_uidRenderEngine up to
    // m_pBuildPrograms. The skipped ranges hold pointers, which differ between two separate loads.
    EXPECT_EQ(memcmp(again, config, offsetof(qte_game_cfg_s, m_iFGDCount)), 0);
    EXPECT_EQ(
        memcmp(&again->m_uidRenderEngine, &config->m_uidRenderEngine,
               offsetof(qte_game_cfg_s, m_pBuildPrograms) - offsetof(qte_game_cfg_s, m_uidRenderEngine)),
        0);
    ASSERT_EQ(again->m_iFGDCount, 2);
    EXPECT_STREQ(again->m_pszFGDFiles[0], config->m_pszFGDFiles[0]);
    ASSERT_EQ(again->m_iBuildProgramCount, 2);
    EXPECT_EQ(memcmp(again->m_pBuildPrograms, config->m_pBuildPrograms, 2 * sizeof(qte_build_program_s)), 0);
}

TEST_F(GameConfig, PluginCommentsNameTheLoadedPlugin)
{
    // Static, so its address stays valid after the test returns.
    static int plugin;
    // Only uid 203356856 resolves to a plugin, and every plugin gets the same name.
    static const QTE_PluginServices services = {
        [](uint32_t uid)
        { return uid == 203356856u ? reinterpret_cast<QTE_BasicPlugin*>(&plugin) : nullptr; },
        [](const QTE_BasicPlugin*) { return "Павел рисует"; },
        [](QTE_BasicPlugin*) -> QTE_RePlugin* { return nullptr; },
        [](QTE_RePlugin*, const char*, const char*) { return -1; }};
    QTE_SetPluginServices(&services);
    qte_game_cfg_s* config = LoadText("configs/valve.cfg", FULL_CONFIG);
    bool written = QTE_UpdateConfig(config);
    // Cleared before any assertion, so a failing ASSERT cannot leave the services installed for
    // later tests.
    QTE_SetPluginServices(nullptr);
    ASSERT_TRUE(written);
    std::string text = app.read("configs/valve.cfg");
    EXPECT_NE(text.find("\tm_uidRenderEngine = \"203356856\";// Павел рисует\n"), std::string::npos);
    // Uid 0 finds no plugin, so the fallback comment is written.
    EXPECT_NE(text.find("\tm_uidMapExporter = \"0\";// Нет\n"), std::string::npos);
}

TEST_F(GameConfig, WritingStaysInTheFileTheConfigurationCameFrom)
{
    // The stored name points outside the program folder and to another file; both are ignored.
    std::string text = FULL_CONFIG;
    // Replaces the first occurrence, which is the stored-name line.
    text.replace(text.find("configs/valve.cfg"), strlen("configs/valve.cfg"), "../../escape.cfg");
    qte_game_cfg_s* config = LoadText("configs/copy.cfg", text);
    ASSERT_TRUE(QTE_UpdateConfig(config));
    EXPECT_STREQ(config->m_szOriginalFileName, "../../escape.cfg");
    EXPECT_NE(app.read("configs/copy.cfg").find("m_szOriginalFileName = \"../../escape.cfg\"; \n"),
              std::string::npos);
    // Writing ignores the stored name and goes only to configs/copy.cfg, so no file appears
    // outside or beside it.
    EXPECT_FALSE(app.dir().exists("../../escape.cfg"));
    EXPECT_FALSE(app.dir().exists("escape.cfg"));

    // A configuration without a stored name is still written back to its file.
    qte_game_cfg_s* bare = LoadText("configs/bare.cfg", "GameConfig { m_szGameName = \"Bare\"; }");
    // Still written back to configs/bare.cfg although its stored name is empty.
    EXPECT_TRUE(QTE_UpdateConfig(bare));
    EXPECT_NE(app.read("configs/bare.cfg").find("m_szGameName = \"Bare\";"), std::string::npos);
}

TEST_F(GameConfig, CreatedConfigurationsAreWrittenIntoTheConfigFolder)
{
    qte_game_cfg_s* config = QTE_CreateGameConfig("configs/new.cfg", "New game");
    ASSERT_EQ(g_GameConfigs.count, 1u);
    EXPECT_EQ(g_GameConfigs[0], config);
    EXPECT_NE(app.read("configs/new.cfg").find("\tm_szGameName = \"New game\";\n"), std::string::npos);

    // The name is stored as given, but the file lands in configs under its last path component,
    // evil.cfg.
    qte_game_cfg_s* outside = QTE_CreateGameConfig("..\\..\\evil.cfg", "Evil");
    EXPECT_STREQ(outside->m_szOriginalFileName, "..\\..\\evil.cfg");
    EXPECT_TRUE(app.dir().exists("configs/evil.cfg"));

    // A name that is no file name cannot be written.
    QTE_CreateGameConfig("", "Nameless");
    EXPECT_TRUE(Logged("QTE_UpdateConfig(): ошибка открытия файла !"));
    EXPECT_EQ(g_GameConfigs.count, 3u);
}

TEST_F(GameConfig, ValueWithAQuoteIsRefusedAndTheOldFileKept)
{
    qte_game_cfg_s* config = LoadText("configs/valve.cfg", FULL_CONFIG);
    // A quote in any written value makes the whole update fail.
    strcpy(config->m_pBuildPrograms[0].m_szPath, "tools/\"csg");
    EXPECT_FALSE(QTE_UpdateConfig(config));
    EXPECT_TRUE(Logged("QTE_UpdateConfig(): значение \"tools/\"csg\" содержит кавычку"));
    // The earlier file stays byte for byte as first written.
    EXPECT_EQ(app.read("configs/valve.cfg"), FULL_CONFIG);
}

TEST_F(GameConfig, FindIgnoresLetterCase)
{
    LoadText("configs/a.cfg", "GameConfig { m_szOriginalFileName = \"configs/first.cfg\"; }");
    qte_game_cfg_s* second =
        LoadText("configs/b.cfg", "GameConfig { m_szOriginalFileName = \"configs/cstrike.cfg\"; }");
    // Matches the stored name, not the path of the file it came from, and ignores letter case.
    EXPECT_EQ(QTE_FindGameConfig("CONFIGS/CStrike.CFG"), second);
    EXPECT_EQ(QTE_FindGameConfig("configs/none.cfg"), nullptr);
}

TEST_F(GameConfig, ReloadLoadsTheFolderInNameOrderAndBuildsOneGameEach)
{
    static int refreshes;
    refreshes = 0;
    // Counts refreshes; one reload should notify exactly once.
    QTE_SetGameConfigListRefresh([] { ++refreshes; });
    app.dir().write("configs/b.cfg", "GameConfig { m_szGameName = \"B\"; }");
    app.dir().write("configs/a.cfg", "GameConfig { m_szGameName = \"A\"; }");
    app.dir().write("configs/c.cfg", "GameConfig { m_szGameName = \"C\"; }");
    // A name starting with a dot and a .txt file are both skipped, so only three configurations
    // load.
    app.dir().write("configs/.hidden.cfg", "GameConfig { m_szGameName = \"Hidden\"; }");
    app.dir().write("configs/notes.txt", "GameConfig { m_szGameName = \"Notes\"; }");
    QTE_ReloadGameConfigs();
    QTE_SetGameConfigListRefresh(nullptr);

    EXPECT_EQ(refreshes, 1);
    // Loaded as A, B, C by file name, though the files were written b, a, c, and each game points
    // at the configuration at the same index.
    ASSERT_EQ(g_GameConfigs.count, 3u);
    ASSERT_EQ(g_Games.count, 3u);
    const char* names[] = {"A", "B", "C"};
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(g_GameConfigs[i]->m_szGameName, names[i]);
        EXPECT_EQ(g_Games[i]->m_pConfig, g_GameConfigs[i]);
    }
    // Freeing the configurations frees their games too.
    QTE_FreeGameConfigs();
    EXPECT_EQ(g_Games.count, 0u);
}

TEST_F(GameConfig, NoConfigurationsGiveNoGames)
{
    // An empty folder reloads to empty lists without failing.
    QTE_ReloadGameConfigs();
    EXPECT_EQ(g_GameConfigs.count, 0u);
    EXPECT_EQ(g_Games.count, 0u);
}
