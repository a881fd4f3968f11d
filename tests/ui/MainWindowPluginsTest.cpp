#include "BuildPaths.h"
#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "tests/plugin_host/RecordingPlugins.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/SteamWadList.h"
#include "tests/support/ValveCubeMap.h"
#include "tests/ui/MainWindowFixture.h"
#include "tools/ToolTerrain.h"
#include "ui/QteTerrainEditor.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
// Another identity for the simulation record, so that it is found apart from the render record.
constexpr uint32_t SIMULATION_UID = 0x47534D31;

class MainWindowPlugins : public MainWindowFixture
{
protected:
    // The Half-Life .map plug-in in the program folder, loaded as the editor loads its plug-ins.
    void LoadHalfLifeMapPlugin()
    {
        std::filesystem::create_directories(app.dir().file("plugins"));
        std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/Dostrel.so",
                                        app.dir().file("plugins/Dostrel.so"));
        QTE_FillPluginApi();
        QTE_LoadAllPlugins();
    }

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
    // The editor's own plug-in is named by its file.
    const struct
    {
        uint32_t textures;
        const char* named;
    } cases[] = {{12345, "с идентификатором 12345"},
                 {60337561, "plugins/Ruvick.so"},
                 {plugins.render->m_uUID, nullptr}};
    for (const auto& c : cases)
    {
        window->reConsole->clear();
        config->m_uidTextureLoader = c.textures;
        QTest::mouseClick(window->findChild<QToolButton*>("btNewFile"), Qt::LeftButton);
        ASSERT_NE(window->ActiveDocumentWindow(), nullptr);
        const std::string pane = window->reConsole->toPlainText().toStdString();
        const std::string line =
            std::string("Плагин текстур ") + (c.named ? c.named : "") +
            ", названный игровой конфигурацией configs/config0000.cfg, не загружен: у карты "
            "нет текстур";
        EXPECT_EQ(pane.find(line) != std::string::npos, c.named != nullptr) << pane;
        EXPECT_EQ(pane.find("Плагин текстур") != std::string::npos, c.named != nullptr) << pane;
    }
}

TEST_F(MainWindowPlugins, FormatPlugInsFillImportAndExportAndImportOpensAMapInANewWindow)
{
    AddGame("Half-Life");
    LoadHalfLifeMapPlugin();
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

namespace
{
// The .map export through the main window's Файл > Экспорт item of the Half-Life plug-in; the file's
// text, once the box it may queue has shown.
std::string ExportHalfLifeMap(TQteMainWindow& window, ScriptedQuestions& prompts, const std::string& path)
{
    prompts.savePaths = {path};
    window.miExport->actions().front()->trigger();
    QCoreApplication::processEvents();
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
} // namespace

// An imported map exported again: its own "wad" list stays where no WAD of the editor's is loaded for it,
// and an entity without a class, which no compiler can use, is left out with a box and a console line
// naming it.
TEST_F(MainWindowPlugins, TheMapExportKeepsTheImportedWadListAndNamesTheEntityWithoutAClassItLeavesOut)
{
    AddGame("Half-Life");
    LoadHalfLifeMapPlugin();
    std::string map = VALVE_CUBE_MAP;
    map.insert(map.find("\"mapversion\""), "\"wad\" \"\\\\half-life\\\\valve\\\\halflife.wad\"\n");
    map += "{\n\"origin\" \"8 16 24\"\n}\n{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 0\"\n}\n";
    app.dir().write("imported.map", map);
    prompts.openPaths = {app.dir().file("imported.map")};
    window->miImport->actions().front()->trigger();
    ASSERT_EQ(window->DocumentWindows().size(), 1u);

    ConsoleLines console;
    const std::string text = ExportHalfLifeMap(*window, prompts, app.dir().file("exported.map"));
    EXPECT_NE(text.find("\"wad\" \"\\\\half-life\\\\valve\\\\halflife.wad\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"classname\" \"info_player_start\""), std::string::npos) << text;
    // Every entity block begins with its class.
    size_t blocks = 0;
    for (size_t at = text.find("{\n\""); at != std::string::npos; at = text.find("{\n\"", at + 1))
    {
        ++blocks;
        EXPECT_EQ(text.compare(at + 2, 11, "\"classname\""), 0) << text.substr(at, 40);
    }
    EXPECT_EQ(blocks, 2u) << text;
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Экспорт карты");
    EXPECT_NE(prompts.boxes[0].text.find("без класса (origin \"8"), std::string::npos)
        << prompts.boxes[0].text;
    EXPECT_TRUE(console.Contains("без класса"));
}

// A map whose values do not fit the editor's key records, imported through Файл > Импорт: a box after the
// load names each cut value by entity, key and bytes lost, and the console has them too; the "wad" list
// keeps its whole paths, which the export writes (no WAD of the editor's is loaded), so a compiler finds
// every file it names; any other value keeps its first 255 bytes.
TEST_F(MainWindowPlugins, TheImportSaysTheValuesItCutsAndAWadListKeepsItsWholePathsIntoTheExport)
{
    AddGame("Half-Life");
    LoadHalfLifeMapPlugin();
    std::string message;
    while (message.size() < 300)
        message += "Desert props, second version. ";
    message.resize(300);
    std::string map = VALVE_CUBE_MAP;
    map.insert(map.find("\"mapversion\""),
               "\"wad\" \"" + SteamWadList() + "\"\n\"message\" \"" + message + "\"\n");
    app.dir().write("mess_desert_props.map", map);
    ConsoleLines console;
    prompts.openPaths = {app.dir().file("mess_desert_props.map")};
    window->miImport->actions().front()->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(window->DocumentWindows().size(), 1u);

    const std::string wadCut =
        "сущность 0 (worldspawn), ключ \"wad\": 545 байт, оставлено 213 (целые пути до "
        "последней \";\"), потеряно 332";
    const std::string messageCut =
        "сущность 0 (worldspawn), ключ \"message\": 300 байт, оставлено 255, потеряно 45";
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Импорт карты");
    EXPECT_EQ(prompts.boxes[0].text, "При импорте файла " + app.dir().file("mess_desert_props.map") +
                                         " обрезано то, что длиннее 255 байт записи:\n- " + wadCut + "\n- " +
                                         messageCut + "\n");
    EXPECT_TRUE(console.Contains(wadCut));
    EXPECT_TRUE(console.Contains(messageCut));
    const QTE_Entity* world = window->ActiveDocument()->m_pWorldspawn;
    ASSERT_GE(world->FindKey("wad"), 0);
    EXPECT_EQ(world->m_Keys[world->FindKey("wad")].value, SteamWadListWholeInARecord());
    ASSERT_GE(world->FindKey("message"), 0);
    EXPECT_EQ(world->m_Keys[world->FindKey("message")].value, message.substr(0, 255));

    const std::string text = ExportHalfLifeMap(*window, prompts, app.dir().file("exported.map"));
    EXPECT_NE(text.find("\n\"wad\" \"" + SteamWadListWholeInARecord() + "\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\"message\" \"" + message.substr(0, 255) + "\"\n"), std::string::npos) << text;
    EXPECT_EQ(prompts.boxes.size(), 1u) << "the export leaves nothing out";
}

// An entity whose "origin" lies beyond the world is held at the world's edge on import, as every other
// way of placing an entity holds it; the console names it, and the export writes where it stands.
TEST_F(MainWindowPlugins, TheImportHoldsAnOriginBeyondTheWorldAtItsEdge)
{
    AddGame("Half-Life");
    LoadHalfLifeMapPlugin();
    app.dir().write("far.map",
                    std::string(VALVE_CUBE_MAP) +
                        "{\n\"classname\" \"info_player_start\"\n\"origin\" \"1e30 16 -1e30\"\n}\n");
    ConsoleLines console;
    prompts.openPaths = {app.dir().file("far.map")};
    window->miImport->actions().front()->trigger();
    ASSERT_EQ(window->DocumentWindows().size(), 1u);
    // Named by its place in the file, the world being 0, as a brush's entity is named.
    EXPECT_TRUE(console.Contains("Сущность 1 (info_player_start): origin \"1e30 16 -1e30\" вне мира карты, "
                                 "поставлена на его край: \"4096.000000 16.000000 -4096.000000\""));

    const std::string text = ExportHalfLifeMap(*window, prompts, app.dir().file("held.map"));
    EXPECT_NE(
        text.find("\"classname\" \"info_player_start\"\n\"origin\" \"4096.000000 16.000000 -4096.000000\"\n"),
        std::string::npos)
        << text;
}

// The .map format has no terrain: the export of a map with a raised terrain patch names the patch in a box
// and on the console; once "Преобразовать в браши" has made prisms of it, every face line of the export
// carries texture axes, which a compiler needs.
TEST_F(MainWindowPlugins, TheMapExportNamesTheTerrainItLeavesOutAndConvertedTerrainCarriesTextureAxes)
{
    AddGame("Half-Life");
    LoadHalfLifeMapPlugin();
    TQteTerrainEditor editor(window.get());
    TQteDocumentWindow* map = window->miCreateNewClick();
    ASSERT_NE(map, nullptr);
    QTE_Document* document = map->m_pDocument.get();
    const int resolution = EditorOptions.m_iDefTerrainBrushResoulution;
    EditorOptions.m_iDefTerrainBrushResoulution = 2;
    QTest::mouseClick(window->findChild<QToolButton*>("btTerrainTool"), Qt::LeftButton);
    ASSERT_EQ(map->ActiveToolId(), QTE_ToolTerrain::ID);
    document->m_pBoxGizmo->m_vMins = Vector(0, 0, 0);
    document->m_pBoxGizmo->m_vMaxs = Vector(256, 256, 64);
    document->m_pBoxGizmo->Show();
    static_cast<QTE_ToolTerrain*>(map->m_pActiveTool)->CreateTerrainBrush(document);
    EditorOptions.m_iDefTerrainBrushResoulution = resolution;
    ASSERT_EQ(document->m_TerrainBrushes.count, 1u);
    QTE_TerrainFace* top = static_cast<QTE_TerrainBrush*>(document->m_TerrainBrushes[0])->m_pFaces[0];
    top->m_GridVertices[4].z = 100.0f;
    editor.SetEditedFace(top);

    ConsoleLines console;
    const std::string terrain = ExportHalfLifeMap(*window, prompts, app.dir().file("terrain.map"));
    EXPECT_EQ(terrain.find('('), std::string::npos) << "no brush: " << terrain;
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Экспорт карты");
    EXPECT_NE(prompts.boxes[0].text.find("ландшафт 1"), std::string::npos) << prompts.boxes[0].text;
    EXPECT_TRUE(console.Contains("ландшафт 1"));

    prompts.yesNoAnswers = {true};
    QTest::mouseClick(editor.btConvertToBrushes, Qt::LeftButton);
    ASSERT_EQ(document->m_TerrainBrushes.count, 0u);
    const std::string prisms = ExportHalfLifeMap(*window, prompts, app.dir().file("prisms.map"));
    EXPECT_EQ(prompts.boxes.size(), 1u) << "nothing left out";
    std::istringstream lines(prisms);
    int brushes = 0;
    int faces = 0;
    for (std::string line; std::getline(lines, line);)
    {
        brushes += line.rfind("// Brush", 0) == 0;
        if (line.rfind("( ", 0) != 0)
            continue;
        ++faces;
        float u[3] = {};
        float v[3] = {};
        const size_t axes = line.find(" [ ");
        ASSERT_NE(axes, std::string::npos) << line;
        ASSERT_EQ(std::sscanf(line.c_str() + axes, " [ %f %f %f %*f ] [ %f %f %f", &u[0], &u[1], &u[2], &v[0],
                              &v[1], &v[2]),
                  6)
            << line;
        EXPECT_FALSE(Vector(u[0], u[1], u[2]) == Vector(0, 0, 0)) << line;
        EXPECT_FALSE(Vector(v[0], v[1], v[2]) == Vector(0, 0, 0)) << line;
    }
    EXPECT_EQ(brushes, 8);
    EXPECT_EQ(faces, 40);
}
