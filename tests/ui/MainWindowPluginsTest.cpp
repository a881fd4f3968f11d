#include "BuildPaths.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "tests/plugin_host/RecordingPlugins.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/ValveCubeMap.h"
#include "tests/ui/MainWindowFixture.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
// Another identity for the simulation record, so that it is found apart from the render record.
constexpr uint32_t SIMULATION_UID = 0x47534D31;

class MainWindowPlugins : public MainWindowFixture
{
protected:
    ScriptedQuestions prompts;
};

// The recording plug-in's records in the plug-in lists, as the loader lists them; out again at the end.
class ListedRecordingPlugins : public RecordingPlugins
{
public:
    ListedRecordingPlugins()
    {
        simulation->m_uUID = SIMULATION_UID;
        for (TPluginList* list : {&g_AllPlugins, &g_RenderPlugins, &g_TexturePlugins})
            list->push_back(render.get());
        for (TPluginList* list : {&g_AllPlugins, &g_GameSimPlugins})
            list->push_back(simulation.get());
    }
    ~ListedRecordingPlugins()
    {
        for (TPluginList* list : {&g_AllPlugins, &g_RenderPlugins, &g_TexturePlugins, &g_GameSimPlugins})
            list->clear();
    }
};

QStringList Captions(QMenu* menu)
{
    QStringList captions;
    for (QAction* item : menu->actions())
        captions << item->text();
    return captions;
}

TEST_F(MainWindowPlugins, NewBindsThePlugInsTheConfigurationNamesByKind)
{
    ListedRecordingPlugins plugins;
    qte_game_cfg_s* config = AddGame("Half-Life");
    strcpy(config->m_szGamePath, "/games/hl");
    strcpy(config->m_szModName, "valve");
    struct Case
    {
        uint32_t textures, render, simulation;
        bool bound;
    };
    const uint32_t recording = plugins.render->m_uUID;
    for (const Case& c : {Case{recording, recording, SIMULATION_UID, true},
                          Case{SIMULATION_UID, SIMULATION_UID, recording, false}, Case{12345, 0, 777, false}})
    {
        SCOPED_TRACE(c.textures);
        config->m_uidTextureLoader = c.textures;
        config->m_uidRenderEngine = c.render;
        config->m_uidGameSimulator = c.simulation;
        plugins.Forget();
        TQteDocumentWindow* created = window->miCreateNewClick();
        ASSERT_NE(created, nullptr);
        QTE_Document* document = created->m_pDocument.get();
        EXPECT_EQ(document->m_pTexturePlugin, c.bound ? plugins.render.get() : nullptr);
        EXPECT_EQ(document->m_pRenderPlugin, c.bound ? plugins.render.get() : nullptr);
        EXPECT_EQ(document->m_pGameSimPlugin, c.bound ? plugins.simulation.get() : nullptr);
        const std::vector<RecordedCall> games = plugins.CallsOf("SetGame");
        if (!c.bound)
        {
            EXPECT_TRUE(games.empty());
            continue;
        }
        // The game is told before the new map is set up: it is the render plug-in's first call.
        ASSERT_FALSE(games.empty());
        EXPECT_EQ(plugins.Slots().front(), "SetGame");
        EXPECT_EQ(games[0].arguments.substr(0, games[0].arguments.rfind('|')), "Half-Life|/games/hl|valve");
    }
}

// A configuration whose texture plug-in is not loaded (its library deleted) gives a map without
// textures: the console pane says so, naming the configuration's file.
TEST_F(MainWindowPlugins, ANewMapWhoseTexturePlugInIsMissingIsSaidInTheConsolePane)
{
    ListedRecordingPlugins plugins;
    qte_game_cfg_s* config = AddGame("Half-Life");
    strcpy(config->m_szConfigPath, "configs/config0000.cfg");
    const struct
    {
        uint32_t textures;
        bool said;
    } cases[] = {{12345, true}, {plugins.render->m_uUID, false}};
    for (const auto& c : cases)
    {
        window->reConsole->clear();
        config->m_uidTextureLoader = c.textures;
        QTest::mouseClick(window->findChild<QToolButton*>("btNewFile"), Qt::LeftButton);
        ASSERT_NE(window->ActiveDocumentWindow(), nullptr);
        const std::string pane = window->reConsole->toPlainText().toStdString();
        EXPECT_EQ(pane.find("Плагин текстур, названный игровой конфигурацией configs/config0000.cfg, не "
                            "загружен: у карты нет текстур") != std::string::npos,
                  c.said)
            << pane;
    }
}

TEST_F(MainWindowPlugins, FormatPlugInsFillImportAndExportAndImportOpensAMapInANewWindow)
{
    AddGame("Half-Life");
    std::filesystem::create_directories(app.dir().file("plugins"));
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/Dostrel.so",
                                    app.dir().file("plugins/Dostrel.so"));
    QTE_FillPluginApi();
    QTE_LoadAllPlugins();
    EXPECT_EQ(Captions(window->miImport), QStringList{"Half-Life v.220 Map ( *.map )"});
    EXPECT_EQ(Captions(window->miExport), QStringList{"Half-Life v.220 Map ( *.map )"});
    // Export follows the document interface; Import makes its own window.
    EXPECT_FALSE(window->miExport->isEnabled());
    EXPECT_TRUE(window->miImport->isEnabled());

    app.dir().write("комната.map", VALVE_CUBE_MAP);
    prompts.openPaths = {app.dir().file("комната.map")};
    window->miImport->actions().front()->trigger();
    ASSERT_EQ(window->DocumentWindows().size(), 1u);
    EXPECT_EQ(prompts.openFilters, (std::vector<std::string>{"Half-Life v.220 Map|*.map"}));
    QTE_Document* document = window->ActiveDocument();
    EXPECT_EQ(document->m_iBrushCount, 1);
    EXPECT_TRUE(window->miExport->isEnabled());
}
} // namespace
