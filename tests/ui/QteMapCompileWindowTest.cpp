#include "ui/QteMapCompileWindow.h"
#include "BuildPaths.h"
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "persistence/Serializer.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/RmfBuilder.h"
#include "tests/support/RoomSolids.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/ValveCubeMap.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/ProgramMapPlugins.h"
#include "ui/FailedStepPipe.h"
#include "ui/QtPromptService.h"
#include "ui/QteInputTextWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTime>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t EXPORTER_UID = 4242;
constexpr const char* NO_EXPORTER_CHOSEN =
    "Для конфигурации «Half-Life» не выбран экспортер карт (Настройки > Игровые конфигурации > Экспортер "
    "карт:), компиляция невозможна.";
constexpr const char* EXPORTER_MISSING =
    "Экспортер карт конфигурации «Half-Life» не найден (его плагин не загружен), компиляция невозможна.";

// The configuration's "*.map" exporter: records each path it is asked to write and writes a small file
// there, or fails when told to.
class RecordingExporter : public QTE_Serializer
{
public:
    bool StartSerializing(const char* path) override
    {
        paths.emplace_back(path);
        return !fail;
    }
    bool EndSerializing() override
    {
        FILE* file = fopen(paths.back().c_str(), "wb");
        if (!file)
            return false;
        fputs("exported", file);
        return fclose(file) == 0;
    }
    const char* GetFileMask() override { return "*.map"; }
    uint32_t GetUID() override { return EXPORTER_UID; }
    int GetCaps() override { return QTE_SERIALIZER_CAN_SAVE; }

    std::vector<std::string> paths;
    bool fail = false;
};

// The output's line for a step of the default commands whose program has no path.
std::string NoProgramLine(const char* alias)
{
    return std::string("Пропущен шаг без программы: ") + alias + " \"$map_path$map_name\"\n";
}

// Steps of the default commands.
constexpr const char* COPY_STEP = "cp \"$map_path$map_name.bsp\" \"$game_path/$game_name/maps/\"";
constexpr const char* VIS_STEP = "$vis_exe \"$map_path$map_name\"";
constexpr const char* RAD_STEP = "$rad_exe \"$map_path$map_name\"";

// The output's line for the default commands' copy of a .bsp that no step made, for the map's path
// without extension.
std::string CopyLeftOutLine(const std::string& map)
{
    return "Пропущен шаг без входного файла " + map + ".bsp: " + COPY_STEP + "\n";
}

// What follows the time in the last line of a compile that the copy, the default commands' fifth step,
// stopped for want of its .bsp.
std::string CopyLeftOutEnd(const std::string& map)
{
    return " на шаге 5: нет входного файла " + map + ".bsp: " + COPY_STEP;
}

// The output's line for a step that ran, with its program's exit status.
std::string StepEndedLine(int status, const std::string& line)
{
    return "Шаг завершён с кодом " + std::to_string(status) + ": " + line + "\n";
}

constexpr const char* ENDED = "Компиляция завершена в ";
constexpr const char* FAILED = "Компиляция прервана в ";

// The output before its last line, which must say when the compile ended ("Компиляция завершена в
// HH:MM:SS", or the start given, with what follows the time given); the whole output, with a failure,
// when it does not.
std::string BeforeTheEnd(const std::string& output, const std::string& afterTime = "",
                         const char* ended = ENDED)
{
    const size_t at = output.rfind(ended);
    const std::string time = at == std::string::npos ? std::string() : output.substr(at + strlen(ended), 8);
    const bool timeShown =
        time.size() == 8 && time[2] == ':' && time[5] == ':' &&
        std::all_of(time.begin(), time.end(), [](char c) { return c == ':' || isdigit(c); });
    if (!timeShown || output.compare(at + strlen(ended) + 8, std::string::npos, afterTime + "\n") != 0 ||
        (at > 0 && output[at - 1] != '\n'))
    {
        ADD_FAILURE() << "no closing line in:\n" << output;
        return output;
    }
    return output.substr(0, at);
}

class MapCompileWindow : public MainWindowFixture
{
protected:
    MapCompileWindow()
    {
        EditorOptions.m_bRemindAboutEmptyMap = true;
        config = AddGame("Half-Life");
        config->m_uidMapExporter = EXPORTER_UID;
        QTE_BoundedCopy(config->m_szGamePath, sizeof(config->m_szGamePath), "/games/hl");
        QTE_BoundedCopy(config->m_szModName, sizeof(config->m_szModName), "valve");
        QTE_BoundedCopy(config->m_szGameExePath, sizeof(config->m_szGameExePath), "/games/hl/hl_linux");
        exporter = new RecordingExporter;
        QTE_RegisterSerializer(exporter);
    }

    // The build programs of the wizard's defaults, each a script that appends its name and arguments,
    // one a line, to calls.txt in the program folder.
    void AddFakeCompilers()
    {
        const char* aliases[] = {"$csg_exe", "$bsp_exe", "$vis_exe", "$rad_exe"};
        free(config->m_pBuildPrograms);
        config->m_pBuildPrograms = static_cast<qte_build_program_s*>(calloc(4, sizeof(qte_build_program_s)));
        config->m_iBuildProgramCount = 4;
        for (int i = 0; i < 4; ++i)
        {
            const std::string name = std::string("fake ") + (aliases[i] + 1);
            app.dir().write(name, "#!/bin/sh\nprintf '%s\\n' '" + name + "' \"$@\" >> '" +
                                      app.dir().file("calls.txt") + "'\necho \"" + name + " ran\"\n");
            std::filesystem::permissions(app.dir().file(name), std::filesystem::perms::owner_all);
            qte_build_program_s& program = config->m_pBuildPrograms[i];
            QTE_BoundedCopy(program.m_szAlias, sizeof(program.m_szAlias), aliases[i]);
            QTE_BoundedCopy(program.m_szPath, sizeof(program.m_szPath), app.dir().file(name).c_str());
            QTE_BoundedCopy(program.m_szDescription, sizeof(program.m_szDescription), name.c_str());
        }
    }

    // A new map of one box, saved as that path under the program folder.
    QTE_Document* SavedMap(const std::string& relativePath)
    {
        app.dir().write(relativePath + ".keep", "");
        window->miCreateNewClick();
        QTE_Document* document = window->ActiveDocument();
        MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64));
        prompts.savePaths.push_back(app.dir().file(relativePath));
        window->miSaveAsClick();
        return document;
    }

    // F9, the window shown with the default commands, "Поехали!".
    void CompileWithTheDefaultCommands()
    {
        PressKey(Qt::Key_F9, Qt::NoModifier);
        ASSERT_TRUE(compile.isVisible());
        EXPECT_EQ(compile.cbCompilePresets->currentText(), "По умолчанию");
        compile.btGO->click();
    }

    // The command list as the user sees it: each line's text, unchecked ones marked with "-".
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < compile.cbCmds->count(); ++i)
        {
            const QListWidgetItem* line = compile.cbCmds->item(i);
            lines.push_back((line->checkState() == Qt::Checked ? "" : "-") + line->text().toStdString());
        }
        return lines;
    }

    // Lines beginning with "#off " are unchecked, without that mark.
    void SetCommands(const std::vector<std::string>& lines)
    {
        compile.cbCmds->clear();
        for (const std::string& text : lines)
        {
            const bool off = text.rfind("#off ", 0) == 0;
            auto* line =
                new QListWidgetItem(QString::fromStdString(off ? text.substr(5) : text), compile.cbCmds);
            line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
            line->setCheckState(off ? Qt::Unchecked : Qt::Checked);
        }
    }

    QAction* MenuAction(QMenu* menu, const char* caption) const
    {
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(caption))
                return action;
        ADD_FAILURE() << caption;
        return nullptr;
    }

    std::string ExternalOutput() const { return window->reExternalIOConsole->toPlainText().toStdString(); }

    ScriptedQuestions prompts;
    ConsoleLines console;
    qte_game_cfg_s* config = nullptr;
    RecordingExporter* exporter = nullptr;
    TQteMapCompileWindow compile{window.get()};
    TQteInputTextWindow textDialog{window.get()};
};

TEST_F(MapCompileWindow, F9AndTheToolbarButtonShowTheWindow)
{
    EXPECT_EQ(compile.windowTitle(), "Компиляция карты");
    EXPECT_EQ(compile.btGO->text(), "Поехали!");
    EXPECT_EQ(compile.btSavePreset->text(), "Сохранить");
    EXPECT_EQ(compile.tsMode->tabText(1), "Обработаное");
    SavedMap("maps/test.tqm");
    PressKey(Qt::Key_F9, Qt::NoModifier);
    EXPECT_TRUE(compile.isVisible());
    compile.close();
    QTest::mouseClick(window->findChild<QToolButton*>("btGo"), Qt::LeftButton);
    EXPECT_TRUE(compile.isVisible());
}

TEST_F(MapCompileWindow, MacrosExpandForTheActiveMap)
{
    AddFakeCompilers();
    SavedMap("maps/test.tqm");
    const std::string maps = app.dir().file("maps/");
    struct Row
    {
        const char* name;
        const char* line;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"ExportPath", "$map_path$map_name$map_ext", maps + "test.map"},
        {"AliasAndPathWithoutExtension", "$csg_exe $map_path$map_name",
         app.dir().file("fake csg_exe") + " " + maps + "test"},
        {"UnknownWordIsDropped", "copy $nothing x", "copy  x"},
        {"NamesIgnoreCase", "$MAP_NAME $Game_Name", "test valve"},
        {"GameMacros", "$game_exe $game_path", "/games/hl/hl_linux /games/hl"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetCommands({row.line});
        EXPECT_EQ(compile.ExpandScript(CommandQuoting::None).toStdString(), row.expected + "\n");
    }

    config->m_uidMapExporter = 999;
    SetCommands({"$map_ext"});
    EXPECT_EQ(compile.ExpandScript(CommandQuoting::None).toStdString(), ".tqm\n");
}

TEST_F(MapCompileWindow, ProcessedTabShowsTheCheckedLinesExpanded)
{
    SavedMap("maps/test.tqm");
    SetCommands({"echo $map_name", "#off echo skipped"});
    compile.tsMode->setCurrentIndex(1);
    EXPECT_EQ(compile.reProcessed->toPlainText().toStdString(), "echo test\n");
    EXPECT_TRUE(compile.pnCommands->isHidden());
    compile.tsMode->setCurrentIndex(0);
    EXPECT_TRUE(compile.pnProcessed->isHidden());
}

TEST_F(MapCompileWindow, CompileRunsTheCheckedLinesWithTheExportedMap)
{
    AddFakeCompilers();
    QTE_Document* document = SavedMap("maps/test.tqm");
    document->MarkModified();
    compile.show();
    SetCommands({"$csg_exe \"$map_path$map_name\"", "#off echo unchecked", "echo done $map_name"});
    window->reExternalIOConsole->setPlainText("old output");
    compile.btGO->click();

    EXPECT_EQ(exporter->paths, std::vector<std::string>{app.dir().file("maps/test.map")});
    const std::string batch = app.read("map_compile.bat");
    EXPECT_EQ(batch.find('\0'), std::string::npos);
    EXPECT_EQ(batch.find("unchecked"), std::string::npos);
    EXPECT_EQ(BeforeTheEnd(ExternalOutput()), "fake csg_exe ran\n" +
                                                  StepEndedLine(0, "$csg_exe \"$map_path$map_name\"") +
                                                  "done test\n" + StepEndedLine(0, "echo done $map_name"));
    EXPECT_EQ(app.read("calls.txt"), "fake csg_exe\n" + app.dir().file("maps/test") + "\n");
    EXPECT_EQ(window->pgBottomControls->currentWidget()->objectName(), "tsExternalStdio");
    EXPECT_FALSE(compile.isVisible());
    // The export did not count as a save: closing the map still asks.
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
}

TEST_F(MapCompileWindow, ValuesCannotBreakOutOfTheCommand)
{
    AddFakeCompilers();
    const std::string folder = "m$(touch P)`touch P`;touch P;\"'";
    SavedMap(folder + "/test.tqm");
    compile.show();
    // The last two read files of the map: the one the export made runs, the one no step made is left out
    // with a line naming it.
    SetCommands({"$csg_exe $map_path$map_name", "$bsp_exe \"$map_path$map_name\"", "$vis_exe \"x$map_path\"y",
                 "$rad_exe $map_path$map_name.map", "$rad_exe '$map_path$map_name.bsp'"});
    compile.btGO->click();

    const std::string path = app.dir().file(folder + "/test");
    EXPECT_FALSE(app.dir().exists("P"));
    EXPECT_EQ(app.read("calls.txt"), "fake csg_exe\n" + path + "\nfake bsp_exe\n" + path +
                                         "\nfake vis_exe\nx" + app.dir().file(folder) + "/y\nfake rad_exe\n" +
                                         path + ".map\n");
    EXPECT_NE(ExternalOutput().find("Пропущен шаг без входного файла " + path +
                                    ".bsp: $rad_exe '$map_path$map_name.bsp'\n"),
              std::string::npos)
        << ExternalOutput();
}

TEST_F(MapCompileWindow, CompileStopsAndSaysWhyWhenItCannotGoOn)
{
    SavedMap("maps/test.tqm");
    compile.show();
    SetCommands({"echo ran"});

    config->m_uidMapExporter = 999;
    compile.btGO->click();
    EXPECT_TRUE(console.Contains("CompileMap(): Не найден сериалайзер, компилирирование невозможно"));
    EXPECT_TRUE(compile.isVisible());

    config->m_uidMapExporter = EXPORTER_UID;
    exporter->fail = true;
    compile.btGO->click();
    EXPECT_TRUE(console.Contains("CompileMap(): не удалось экспортировать карту в " +
                                 app.dir().file("maps/test.map")));
    EXPECT_FALSE(app.dir().exists("map_compile.bat"));
    EXPECT_TRUE(compile.isVisible());

    exporter->fail = false;
    std::filesystem::create_directory(app.dir().file("map_compile.bat"));
    const std::string before = ExternalOutput();
    compile.btGO->click();
    EXPECT_TRUE(console.Contains("CompileMap(): невозможно открыть bat файл для записи!"));
    EXPECT_TRUE(compile.isVisible());
    EXPECT_EQ(ExternalOutput(), before);
}

TEST_F(MapCompileWindow, ShowingRefusesEmptyAndUnsavedMaps)
{
    window->miCreateNewClick();
    compile.show();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Вы забыли сделать карту!");
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка:");
    QTest::qWait(20);
    EXPECT_FALSE(compile.isVisible());

    // Save As is offered and cancelled.
    MapDocumentFixture::AddBox(window->ActiveDocument(), Vector(0, 0, 0), Vector(8, 8, 8));
    compile.show();
    EXPECT_EQ(prompts.saveFilters.size(), 1u);
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, "Вы должны сохранить карту перед компиляцией!");
    QTest::qWait(20);
    EXPECT_FALSE(compile.isVisible());
}

// The export path is the map's own file: Save As is offered first, and cancelled it leaves the box and the
// file as it was; a new name exports beside the new file and leaves the old one alone.
TEST_F(MapCompileWindow, TheCompileNeverWritesOverAnImportedMap)
{
    std::filesystem::create_directories(app.dir().file("plugins"));
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/Dostrel.so",
                                    app.dir().file("plugins/Dostrel.so"));
    QTE_FillPluginApi();
    QTE_LoadAllPlugins();
    ASSERT_EQ(g_ExportPlugins.size(), 1u);
    config->m_uidMapExporter = g_ExportPlugins[0]->m_uUID;
    app.dir().write("maps/room.map", VALVE_CUBE_MAP);
    prompts.openPaths = {app.dir().file("maps/room.map")};
    window->miImport->actions().front()->trigger();
    ASSERT_EQ(std::string(window->ActiveDocument()->m_szPath), app.dir().file("maps/room.map"));

    PressKey(Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(prompts.saveFilters.size(), 1u);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Вы должны сохранить карту перед компиляцией!");
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка:");
    QTest::qWait(20);
    EXPECT_FALSE(compile.isVisible());
    EXPECT_EQ(app.read("maps/room.map"), VALVE_CUBE_MAP);

    prompts.savePaths.push_back(app.dir().file("maps/copy"));
    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(compile.isVisible());
    SetCommands({"echo ran"});
    compile.btGO->click();
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(BeforeTheEnd(ExternalOutput()), "ran\n" + StepEndedLine(0, "echo ran"));
    EXPECT_TRUE(app.dir().exists("maps/copy.tqm"));
    EXPECT_NE(app.read("maps/copy.map").find("BRICK"), std::string::npos);
    EXPECT_EQ(app.read("maps/room.map"), VALVE_CUBE_MAP);
}

// The exporter "<Нет>" exports in the map's own format, over the map's own file whatever Save As names:
// the compile stops with the box at once, no Save As offered, and the last save stays as it was, so
// closing still brings it back.
TEST_F(MapCompileWindow, TheBuiltInFormatAsExporterNeverWritesOverTheSavedMap)
{
    QTE_Document* document = SavedMap("maps/test.tqm");
    const std::string saved = app.read("maps/test.tqm");
    MapDocumentFixture::AddBox(document, Vector(128, 0, 0), Vector(192, 64, 64));
    document->MarkModified();
    config->m_uidMapExporter = 0;

    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, NO_EXPORTER_CHOSEN);
    EXPECT_EQ(prompts.saveFilters.size(), 1u); // the map's own Save As only
    QTest::qWait(20);
    EXPECT_FALSE(compile.isVisible());
    EXPECT_EQ(app.read("maps/test.tqm"), saved);
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);

    // The exporter chosen while the window shows: "Поехали!" stops too.
    config->m_uidMapExporter = EXPORTER_UID;
    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(compile.isVisible());
    config->m_uidMapExporter = 0;
    SetCommands({"echo ran"});
    const std::string output = ExternalOutput();
    compile.btGO->click();
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, NO_EXPORTER_CHOSEN);
    EXPECT_EQ(app.read("maps/test.tqm"), saved);
    EXPECT_EQ(ExternalOutput(), output);
    EXPECT_FALSE(app.dir().exists("map_compile.bat"));
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
}

// With no exporter for the compilers ("<Нет>", or a plug-in that is not there) no name lets the compile
// run: F9 shows the box saying so at once, for a new map and a saved one alike, and offers no Save As.
TEST_F(MapCompileWindow, WithoutAnExporterF9ShowsTheBoxAtOnce)
{
    struct Case
    {
        const char* name;
        uint32_t exporter;
        bool saved;
        const char* box;
    };
    const Case cases[] = {{"NoneNewMap", 0, false, NO_EXPORTER_CHOSEN},
                          {"NoneSavedMap", 0, true, NO_EXPORTER_CHOSEN},
                          {"MissingPlugInNewMap", 999, false, EXPORTER_MISSING},
                          {"MissingPlugInSavedMap", 999, true, EXPORTER_MISSING}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.saved)
            SavedMap(std::string("maps/") + c.name + ".tqm");
        else
        {
            window->miCreateNewClick();
            MapDocumentFixture::AddBox(window->ActiveDocument(), Vector(0, 0, 0), Vector(64, 64, 64));
        }
        config->m_uidMapExporter = c.exporter;
        prompts.boxes.clear();
        prompts.saveFilters.clear();
        console.lines.clear();

        PressKey(Qt::Key_F9, Qt::NoModifier);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.box);
        EXPECT_EQ(prompts.boxes[0].caption, "Ошибка:");
        EXPECT_TRUE(prompts.saveFilters.empty());
        EXPECT_TRUE(console.Contains("CompileMap(): Не найден сериалайзер, компилирирование невозможно"));
        QTest::qWait(20);
        EXPECT_FALSE(compile.isVisible());
        EXPECT_FALSE(app.dir().exists("map_compile.bat"));
        config->m_uidMapExporter = EXPORTER_UID;
    }
}

// The map's configuration deleted in the settings: F9 says so and names the configurations a new opening
// of the map offers, or that none is left; nothing is exported and the window does not stay.
TEST_F(MapCompileWindow, F9OnAMapWhoseConfigurationWasDeletedSaysSoAndNamesThoseLeft)
{
    qte_game_cfg_s* other = AddGame("Другая");
    other->m_uidMapExporter = EXPORTER_UID;
    ChooseGameWhenAsked(0);
    SavedMap("maps/gone.tqm");
    ASSERT_EQ(window->ActiveDocument()->m_pGameConfig, config);
    const std::string gone = "Игровая конфигурация «Half-Life» этой карты удалена, компиляция невозможна.\n";
    struct Case
    {
        qte_game_cfg_s* deleted;
        std::string box;
    };
    const Case cases[] = {
        {config, gone + "Сохраните карту и откройте её снова, выбрав одну из конфигураций: «Другая»."},
        {other, gone + "Игровых конфигураций не осталось: создайте новую (Настройки > Игровые конфигурации > "
                       "Мастер...), перезапустите редактор и откройте карту снова."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.box);
        QTE_ForgetGameConfig(c.deleted);
        prompts.boxes.clear();
        console.lines.clear();
        PressKey(Qt::Key_F9, Qt::NoModifier);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.box);
        EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
        EXPECT_TRUE(console.Contains(c.box));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !compile.isVisible(); }));
        EXPECT_TRUE(exporter->paths.empty());
    }
}

// Each import format, in a folder that also holds a .map of the same name (for the .map formats, the
// imported file itself): F9 offers Save As first, and cancelled shows the box; a new name compiles beside
// it. The .map keeps its bytes throughout.
TEST_F(MapCompileWindow, TheCompileOfAnImportNeverWritesOverTheMapBesideIt)
{
    LoadProgramMapPlugins(app.dir().path());
    RmfBuilder rmf;
    for (RmfBuilder::Object& solid : RoomSolids())
        rmf.Add(std::move(solid));
    struct Case
    {
        const char* item;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"VHE Rich Map File ( *.rmf )", "z.rmf", rmf.BuildString()},
        {"HL2 Valve Map File (*.vmf, только браши и сущности)", "z.vmf", VmfWorldText(RoomSolids())},
        {"Wavefront object ( *.obj )", "z.obj", "v 0 0 0\nv 64 0 0\nv 0 64 0\nf 1 2 3\n"},
        {"Half-Life v.220 Map ( *.map )", "z.map", VALVE_CUBE_MAP},
        {"Quake 1/2/3 Map ( *.map )", "z.map", QUAKE_CUBE_MAP},
    };
    int folder = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string dir = "case" + std::to_string(++folder) + "/";
        app.dir().write(dir + "z.map", VALVE_CUBE_MAP);
        app.dir().write(dir + c.file, c.bytes);
        prompts.openPaths = {app.dir().file(dir + c.file)};
        QAction* item = MenuItemNamed(window->miImport, c.item);
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_EQ(std::string(window->ActiveDocument()->m_szPath), app.dir().file(dir + c.file));
        prompts.boxes.clear();
        prompts.saveFilters.clear();

        PressKey(Qt::Key_F9, Qt::NoModifier);
        EXPECT_EQ(prompts.saveFilters.size(), 1u);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, "Вы должны сохранить карту перед компиляцией!");
        QTest::qWait(20);
        EXPECT_FALSE(compile.isVisible());
        EXPECT_TRUE(exporter->paths.empty());

        prompts.savePaths = {app.dir().file(dir + "built")};
        PressKey(Qt::Key_F9, Qt::NoModifier);
        ASSERT_TRUE(compile.isVisible());
        SetCommands({"echo ran"});
        compile.btGO->click();
        EXPECT_EQ(exporter->paths, std::vector<std::string>{app.dir().file(dir + "built.map")});
        EXPECT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(app.read(dir + "z.map"), c.file == std::string("z.map") ? c.bytes : VALVE_CUBE_MAP);
        EXPECT_EQ(app.read(dir + c.file), c.bytes);
        exporter->paths.clear();
        window->miCloseCurrentDocClick();
    }
}

// With no compiler paths set, a step whose program is empty would run the map's path as a command: it is
// left out with a line in the output, and the steps that have a program run.
TEST_F(MapCompileWindow, StepsWithoutAProgramAreLeftOutWithALine)
{
    AddFakeCompilers();
    config->m_pBuildPrograms[0].m_szPath[0] = '\0';
    config->m_pBuildPrograms[1].m_szPath[0] = '\0';
    SavedMap("maps/test.tqm");
    CompileWithTheDefaultCommands();

    const std::string map = app.dir().file("maps/test");
    EXPECT_EQ(app.read("calls.txt"), "fake vis_exe\n" + map + "\nfake rad_exe\n" + map + "\n");
    // The copy of the default preset reads the .bsp the left-out steps did not make: the compile stops
    // there.
    EXPECT_EQ(BeforeTheEnd(ExternalOutput(), CopyLeftOutEnd(map), FAILED),
              NoProgramLine("$csg_exe") + NoProgramLine("$bsp_exe") + "fake vis_exe ran\n" +
                  StepEndedLine(0, VIS_STEP) + "fake rad_exe ran\n" + StepEndedLine(0, RAD_STEP) +
                  CopyLeftOutLine(map));
    const std::string batch = app.read("map_compile.bat");
    EXPECT_EQ(batch.find("csg"), std::string::npos) << batch;
    for (size_t start = 0; start < batch.size(); start = batch.find('\n', start) + 1)
        EXPECT_NE(batch[start], ' ') << batch;
}

// The default commands with no compiler paths set: the copy of the .bsp no step made is left out with a
// line instead of running into the copy program's own error; once a compiler makes the .bsp, the copy
// takes it to the game's maps folder.
TEST_F(MapCompileWindow, AStepWhoseInputWasNeverMadeIsLeftOutWithALine)
{
    QTE_BoundedCopy(config->m_szGamePath, sizeof(config->m_szGamePath), app.dir().file("hl").c_str());
    std::filesystem::create_directories(app.dir().file("hl/valve/maps"));
    SavedMap("maps/test.tqm");
    CompileWithTheDefaultCommands();

    const std::string map = app.dir().file("maps/test");
    EXPECT_EQ(BeforeTheEnd(ExternalOutput(), CopyLeftOutEnd(map), FAILED),
              NoProgramLine("$csg_exe") + NoProgramLine("$bsp_exe") + NoProgramLine("$vis_exe") +
                  NoProgramLine("$rad_exe") + CopyLeftOutLine(map));
    EXPECT_FALSE(app.dir().exists("hl/valve/maps/test.bsp"));

    AddFakeCompilers();
    app.dir().write("fake bsp_exe", "#!/bin/sh\nprintf 'bsp' > \"$1.bsp\"\n");
    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(compile.isVisible());
    compile.btGO->click();
    EXPECT_EQ(BeforeTheEnd(ExternalOutput()),
              "fake csg_exe ran\n" + StepEndedLine(0, "$csg_exe \"$map_path$map_name\"") +
                  StepEndedLine(0, "$bsp_exe \"$map_path$map_name\"") + "fake vis_exe ran\n" +
                  StepEndedLine(0, VIS_STEP) + "fake rad_exe ran\n" + StepEndedLine(0, RAD_STEP) +
                  StepEndedLine(0, COPY_STEP));
    EXPECT_EQ(app.read("hl/valve/maps/test.bsp"), "bsp");
}

// An imported z.map saved as z.tqm beside it: the export would write over the imported file, so the compile
// asks first and "Нет" leaves it as it was; a file the compile wrote for the map itself is replaced without
// a question, until another program changes it.
TEST_F(MapCompileWindow, TheCompileAsksBeforeReplacingAMapItDidNotWrite)
{
    LoadProgramMapPlugins(app.dir().path());
    const std::string imported = std::string(VALVE_CUBE_MAP) + "// the designer's notes\n";
    app.dir().write("maps/z.map", imported);
    prompts.openPaths = {app.dir().file("maps/z.map")};
    QAction* item = MenuItemNamed(window->miImport, "Half-Life v.220 Map ( *.map )");
    ASSERT_NE(item, nullptr);
    item->trigger();
    prompts.savePaths = {app.dir().file("maps/z.tqm")};
    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(compile.isVisible());
    ASSERT_EQ(std::string(window->ActiveDocument()->m_szPath), app.dir().file("maps/z.tqm"));
    SetCommands({"echo ran"});
    const std::string question = "Файл " + app.dir().file("maps/z.map") +
                                 " уже существует, и его записала не компиляция этой карты. Заменить его?";

    prompts.yesNoAnswers = {false};
    compile.btGO->click();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, question);
    EXPECT_EQ(prompts.questions[0].caption, "Компиляция карты");
    EXPECT_EQ(app.read("maps/z.map"), imported);
    EXPECT_TRUE(exporter->paths.empty());
    EXPECT_FALSE(app.dir().exists("map_compile.bat"));
    EXPECT_TRUE(console.Contains("не заменён, компиляция остановлена"));
    EXPECT_TRUE(compile.isVisible());
    const std::string declined =
        "Файл " + app.dir().file("maps/z.map") + " не заменён, компиляция остановлена";
    EXPECT_EQ(ExternalOutput(), declined + "\n");
    EXPECT_EQ(window->pgBottomControls->currentWidget()->objectName(), "tsExternalStdio");
    EXPECT_EQ(compile.lbCompileState->text().toStdString(), declined);

    prompts.yesNoAnswers = {true};
    compile.btGO->click();
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(app.read("maps/z.map"), "exported");
    EXPECT_EQ(BeforeTheEnd(ExternalOutput()), "ran\n" + StepEndedLine(0, "echo ran"));

    // Written by this compile for this map: the next compile replaces it without a question.
    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(compile.isVisible());
    SetCommands({"echo again"});
    compile.btGO->click();
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(BeforeTheEnd(ExternalOutput()), "again\n" + StepEndedLine(0, "echo again"));

    // Changed by another program since: asked again.
    app.dir().write("maps/z.map", "written elsewhere, longer");
    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(compile.isVisible());
    prompts.yesNoAnswers = {false};
    compile.btGO->click();
    ASSERT_EQ(prompts.questions.size(), 3u);
    EXPECT_EQ(prompts.questions[2].text, question);
    EXPECT_EQ(app.read("maps/z.map"), "written elsewhere, longer");

    // The real question, answered with Enter, keeps the file: its default is "Нет".
    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(compile.isVisible());
    QTE_QtPromptService boxes;
    QTE_SetPromptService(&boxes);
    std::string asked;
    WhenModalShown(
        [&asked](QWidget* modal)
        {
            asked = modal ? modal->windowTitle().toStdString() : "";
            if (modal)
                QTest::keyClick(modal, Qt::Key_Return);
        });
    compile.btGO->click();
    QTE_SetPromptService(&prompts);
    EXPECT_EQ(asked, "Компиляция карты");
    EXPECT_EQ(app.read("maps/z.map"), "written elsewhere, longer");
}

// No build program at all: with no step left, the compile says so and stops before the export.
TEST_F(MapCompileWindow, NoStepLeftStopsTheCompileBeforeTheExport)
{
    SavedMap("maps/test.tqm");
    PressKey(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(compile.isVisible());
    SetCommands({"$csg_exe \"$map_path$map_name\"", "\"$bsp_exe\" \"$map_path$map_name\"", "#off echo off"});
    window->reExternalIOConsole->setPlainText("old output");
    compile.btGO->click();

    EXPECT_EQ(ExternalOutput(), "Пропущен шаг без программы: $csg_exe \"$map_path$map_name\"\n"
                                "Пропущен шаг без программы: \"$bsp_exe\" \"$map_path$map_name\"\n"
                                "Не осталось ни одного шага с программой, компиляция остановлена\n");
    EXPECT_EQ(window->pgBottomControls->currentWidget()->objectName(), "tsExternalStdio");
    EXPECT_FALSE(compile.isVisible());
    EXPECT_TRUE(exporter->paths.empty());
    EXPECT_FALSE(app.dir().exists("map_compile.bat"));
    EXPECT_TRUE(console.Contains("не осталось ни одного шага с программой"));
}

TEST_F(MapCompileWindow, RunBatchShowsTheWholeOutputInOrder)
{
    struct Row
    {
        const char* name;
        std::string script;
        std::string expected;
    };
    std::string longText;
    for (int i = 0; i < 400; ++i)
        longText += "line " + std::to_string(i) + " abcdefghijklmnopqrstuvwxyz\n";
    const std::string split = std::string(4094, 'a') + "ж";
    const std::vector<Row> rows = {
        {"OverTenKilobytes",
         "i=0\nwhile [ $i -lt 400 ]; do echo \"line $i abcdefghijklmnopqrstuvwxyz\"; i=$((i+1)); done\n",
         longText},
        {"OutputJustBeforeExit", "sleep 0.2\nprintf 'last words'\n", "last words\n"},
        {"ReadGetsTheEnd", "read answer\necho \"read:$answer done\"\n", "read: done\n"},
        {"CharacterSplitBetweenReads", "printf '%s' '" + split + "'\n", split + "\n"},
        {"ErrorsToo", "echo out; echo err >&2\n", "out\nerr\n"},
    };
    int changes = 0;
    QObject::connect(window->reExternalIOConsole, &QPlainTextEdit::textChanged, [&] { ++changes; });
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        window->reExternalIOConsole->clear();
        changes = 0;
        app.dir().write("map_compile.bat", row.script + QTE_ScriptEndCommand().toStdString());
        compile.RunBatch("map_compile.bat");
        EXPECT_EQ(BeforeTheEnd(ExternalOutput()), row.expected);
        if (row.expected.size() > 10000)
        {
            EXPECT_GE(changes, 3) << "the output arrives in pieces";
        }
    }
}

// Each step that ran says how its program ended, and the compile's last line, shown in the window too,
// when it ended; a failed step, its program missing or ending with a status other than 0, stops the
// compile, and the last line says at which step; only a compile that ran every step ends.
TEST_F(MapCompileWindow, EachStepSaysHowItsProgramEndedAndTheLastLineHowTheCompileEnded)
{
    AddFakeCompilers();
    SavedMap("maps/test.tqm");
    struct Row
    {
        const char* name;
        std::vector<std::string> commands;
        std::string expected;
        const char* ended;
        std::string afterTime;
        // Without an expected output: what the output must not hold.
        const char* absent = "";
    };
    const std::string missing = app.dir().file("gone");
    const std::vector<Row> rows = {
        {"StatusOfEachProgram",
         {"$csg_exe \"$map_path$map_name\"", "sh -c 'echo fine; exit 0'", "echo after"},
         "fake csg_exe ran\n" + StepEndedLine(0, "$csg_exe \"$map_path$map_name\"") + "fine\n" +
             StepEndedLine(0, "sh -c 'echo fine; exit 0'") + "after\n" + StepEndedLine(0, "echo after"),
         ENDED,
         ""},
        {"FailedStepStopsTheRest",
         {"$csg_exe \"$map_path$map_name\"", "#off echo unchecked", "sh -c 'echo failing; exit 3'",
          "echo after"},
         "fake csg_exe ran\n" + StepEndedLine(0, "$csg_exe \"$map_path$map_name\"") + "failing\n" +
             StepEndedLine(3, "sh -c 'echo failing; exit 3'"),
         FAILED,
         " на шаге 3 с кодом 3: sh -c 'echo failing; exit 3'"},
        {"MissingProgramStopsTheRest",
         {"'" + missing + "' \"$map_path$map_name\"", "echo after"},
         "",
         FAILED,
         " на шаге 1 с кодом 127: '" + missing + "' \"$map_path$map_name\"",
         "after"},
        // Each line is a step of its own: its text reaches no other line, and one the shell cannot read
        // fails there.
        {"LineTheShellCannotRead",
         {"echo \"unclosed", "echo after"},
         "",
         FAILED,
         " на шаге 1 с кодом 2: echo \"unclosed",
         "after"},
        {"OpenQuoteStaysInItsStep",
         {"echo 'open", "echo after"},
         "",
         FAILED,
         " на шаге 1 с кодом 2: echo 'open",
         "after"},
        {"LastBackslashStaysInItsStep",
         {"echo one \\", "echo two"},
         "one \\\n" + StepEndedLine(0, "echo one \\") + "two\n" + StepEndedLine(0, "echo two"),
         ENDED,
         ""},
        {"DollarsBeforeAClosingQuote",
         {"echo 'price $$'", "echo after"},
         "price \n" + StepEndedLine(0, "echo 'price $$'") + "after\n" + StepEndedLine(0, "echo after"),
         ENDED,
         ""},
        // The steps share one shell: a folder changed stays for the next.
        {"FolderStaysForTheNextStep",
         {"cd maps", "pwd"},
         StepEndedLine(0, "cd maps") + app.dir().file("maps") + "\n" + StepEndedLine(0, "pwd"),
         ENDED,
         ""},
        // A step that ends the script itself leaves the steps after it unrun.
        {"StepEndsTheScript",
         {"exit 0", "echo after"},
         "",
         FAILED,
         ": сценарий закончился, не выполнив всех шагов, код 0",
         "after"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        compile.show();
        SetCommands(row.commands);
        const QString before = QTime::currentTime().toString("HH:mm:ss");
        compile.btGO->click();
        const QString after = QTime::currentTime().toString("HH:mm:ss");
        const std::string output = ExternalOutput();
        const std::string steps = BeforeTheEnd(output, row.afterTime, row.ended);
        if (!row.expected.empty())
            EXPECT_EQ(steps, row.expected);
        else
            EXPECT_EQ(steps.find(row.absent), std::string::npos) << output;
        // The time the compile ended.
        const size_t at = output.rfind(row.ended);
        // The next rows still run.
        if (at == std::string::npos)
        {
            ADD_FAILURE() << "no closing line in:\n" << output;
            continue;
        }
        const QString ended = QString::fromStdString(output.substr(at + strlen(row.ended), 8));
        if (before <= after)
            EXPECT_TRUE(before <= ended && ended <= after) << output;
        EXPECT_EQ(compile.lbCompileState->text().toStdString() + "\n", output.substr(at));
    }
}

TEST_F(MapCompileWindow, DefaultPresetCallsEachCompiler)
{
    AddFakeCompilers();
    SavedMap("maps/test.tqm");
    compile.show();
    ASSERT_GE(compile.cbCompilePresets->count(), 1);
    EXPECT_EQ(compile.cbCompilePresets->itemText(0), "По умолчанию");
    EXPECT_FALSE(compile.btDeletePreset->isEnabled());
    compile.btGO->click();
    const std::string map = app.dir().file("maps/test");
    EXPECT_EQ(app.read("calls.txt"), "fake csg_exe\n" + map + "\nfake bsp_exe\n" + map + "\nfake vis_exe\n" +
                                         map + "\nfake rad_exe\n" + map + "\n");
}

TEST_F(MapCompileWindow, PresetsAreSavedChosenAndDeleted)
{
    SavedMap("maps/test.tqm");
    compile.show();
    const auto save = [&](const char* name)
    {
        WhenModalShown(
            [&](QWidget*)
            {
                textDialog.edText->setText(QString::fromUtf8(name));
                textDialog.btOk->click();
            });
        compile.btSavePreset->click();
    };

    SetCommands({"echo one"});
    save("Мой");
    EXPECT_EQ(app.read("map_scripts/Мой.txt"), "echo one\r\n");
    SetCommands({"echo two", "#off echo three"});
    save("Мой");
    EXPECT_EQ(app.read("map_scripts/Мой.txt"), "echo two\r\necho three\r\n");
    ASSERT_EQ(compile.cbCompilePresets->count(), 2);
    EXPECT_EQ(compile.cbCompilePresets->currentIndex(), 1);
    EXPECT_TRUE(compile.btDeletePreset->isEnabled());
    EXPECT_EQ(Commands(), (std::vector<std::string>{"echo two", "echo three"}));

    save("../x");
    EXPECT_TRUE(console.Contains("SavePreset(): недопустимое имя набора ../x"));
    EXPECT_FALSE(std::filesystem::exists(app.dir().file("x.txt")));

    // A typed name of no preset changes nothing; the default's name chooses it.
    compile.cbCompilePresets->setEditText("нет такого");
    EXPECT_EQ(Commands(), (std::vector<std::string>{"echo two", "echo three"}));
    compile.cbCompilePresets->setEditText("По умолчанию");
    EXPECT_EQ(compile.cbCompilePresets->currentIndex(), 0);
    EXPECT_FALSE(compile.btDeletePreset->isEnabled());

    compile.cbCompilePresets->setCurrentIndex(1);
    prompts.yesNoAnswers = {false, true};
    compile.btDeletePreset->click();
    EXPECT_TRUE(app.dir().exists("map_scripts/Мой.txt"));
    compile.btDeletePreset->click();
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0].text, "Вы уверены?");
    EXPECT_EQ(prompts.questions[0].caption, "Удаление набора комманд");
    EXPECT_FALSE(app.dir().exists("map_scripts/Мой.txt"));
}

TEST_F(MapCompileWindow, CommandLinesAreEditedAndMacrosInserted)
{
    SavedMap("maps/test.tqm");
    compile.show();
    SetCommands({"a", "b"});
    compile.btAddCmd->click();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"a", "b", "-echo Введите текст команды > /dev/null"}));

    // No target yet: a macro inserts nothing.
    MenuAction(compile.pmFilesAndPaths, "Имя карты")->trigger();
    EXPECT_EQ(compile.edCmdText->text(), "");

    const QRect first = compile.cbCmds->visualItemRect(compile.cbCmds->item(0));
    QTest::mouseClick(compile.cbCmds->viewport(), Qt::LeftButton, {}, first.center() + QPoint(10, 0));
    EXPECT_EQ(compile.edCmdText->text(), "a");
    QTest::mouseClick(compile.edCmdText, Qt::LeftButton);
    MenuAction(compile.pmFilesAndPaths, "Имя карты")->trigger();
    MenuAction(compile.pmCommands, "Скопировать файл")->trigger();
    EXPECT_EQ(compile.edCmdText->text(), "a $map_name cp");
    EXPECT_EQ(Commands()[0], "a $map_name cp");

    compile.btDown->click();
    EXPECT_EQ(Commands()[1], "a $map_name cp");
    compile.btUp->click();
    compile.btUp->click();
    EXPECT_EQ(Commands()[0], "a $map_name cp");
    compile.btDeleteCmd->click();
    EXPECT_EQ(Commands()[0], "b");

    QTest::keyClicks(compile.edRequiredFile, "f");
    MenuAction(compile.pmPrograms, "Игра")->trigger();
    EXPECT_EQ(compile.edRequiredFile->text(), "f $game_exe");
}
} // namespace
