/*
 * Tests saving, loading and validating the global EditorOptions against golden files kept in the
 * test tree. QTE_SaveOptions writes editor.cfg in the program folder, optionally followed by the
 * hotkey tree, and must leave no editor.cfg.tmp behind. QTE_LoadOptions reads the file section by
 * section, repairs out-of-range values and reports problems in conlog.txt or as startup notices.
 * Loading needs the data archive and a started file system, which the EditorOptionsLoad fixture
 * sets up; tests that only save or validate use a bare AppDirectoryScope. Because EditorOptions is
 * shared, tests reset it with QTE_SetDefaultOptions or a load before checking it.
 */
#include "core/EditorOptions.h"

#include "core/FileSystem.h"
#include "core/HotkeyFile.h"
#include "core/HotkeyTree.h"
#include "core/StartupNotices.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/FileContents.h"
#include "tests/support/HotkeyKeyboard.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/TextCount.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A program folder with its data archive and the file system started, as at start-up.
class EditorOptionsLoad : public testing::Test
{
protected:
    // The archive is written before QTE_FS_Init because the file system needs zzzeditor.pak at
    // start, and the file system tests show its absence is fatal; an empty archive is enough.
    EditorOptionsLoad()
    {
        app.dir().write("zzzeditor.pak", PakBuilder().build());
        QTE_FS_Init();
    }
    ~EditorOptionsLoad() override { QTE_FS_Shutdown(); }

    // Replaces editor.cfg with the given text and loads it; EditorOptions then holds whatever that
    // load produced.
    void Load(const std::string& editorCfg)
    {
        app.dir().write("editor.cfg", editorCfg);
        QTE_LoadOptions();
    }
    std::string log() const { return app.read("conlog.txt"); }
    // Copies the m_nBrushColors entries of the colour array into a vector so whole lists compare
    // in one check.
    std::vector<QTE_Color3> WireframeColors() const
    {
        return {EditorOptions.m_pWireframeColors,
                EditorOptions.m_pWireframeColors + EditorOptions.m_nBrushColors};
    }

    AppDirectoryScope app;
};
} // namespace

TEST(EditorOptions, DefaultsAreWrittenByteForByte)
{
    AppDirectoryScope app;
    QTE_SetDefaultOptions();
    // Passing false leaves the hotkey tree out; the output must match the golden file byte for
    // byte.
    ASSERT_TRUE(QTE_SaveOptions(false));
    EXPECT_EQ(app.read("editor.cfg"), ReadSourceFile("tests/core/golden/editor.cfg"));
    EXPECT_FALSE(app.dir().exists("editor.cfg.tmp"));
}

TEST(EditorOptions, HotkeyTreeFollowsTheOptionsWhenAskedAndStays)
{
    AppDirectoryScope app;
    HotkeyTreeScope tree;
    QTE_SetDefaultOptions();
    std::string hotkeys;
    // The tree text written on its own is kept and compared with the golden hotkey file at the
    // end, showing that the saves below leave it unchanged.
    QTE_WriteHotkeyTree(hotkeys);
    ASSERT_FALSE(hotkeys.empty());

    ASSERT_TRUE(QTE_SaveOptions(false));
    EXPECT_EQ(app.read("editor.cfg"), ReadSourceFile("tests/core/golden/editor.cfg"));
    ASSERT_NE(QTE_GetHotkeyTreeRoot(), nullptr);

    // Appended after the options; the tree stays for the next save, which writes the same.
    for (int save = 0; save < 2; ++save)
    {
        // Passing true appends the tree after the options; the root must still exist after each
        // save, so saving does not take the tree down.
        ASSERT_TRUE(QTE_SaveOptions(true));
        EXPECT_EQ(app.read("editor.cfg"), ReadSourceFile("tests/core/golden/editor.cfg") +
                                              ReadSourceFile("tests/core/golden/hotkey_tree.cfg"))
            << save;
        ASSERT_NE(QTE_GetHotkeyTreeRoot(), nullptr);
    }
    EXPECT_EQ(hotkeys, ReadSourceFile("tests/core/golden/hotkey_tree.cfg"));
}

TEST(EditorOptions, TextsAreWrittenUnchanged)
{
    AppDirectoryScope app;
    QTE_SetDefaultOptions();
    // A layout name holding %, inner quotes and %s must appear verbatim between the outer quotes,
    // with no escaping and no format expansion.
    strcpy(EditorOptions.m_szLayoutName, "100% \"wide\" %s");
    ASSERT_TRUE(QTE_SaveOptions(false));
    EXPECT_NE(app.read("editor.cfg").find("\tm_szLayoutName = \"100% \"wide\" %s\";\n"), std::string::npos);
}

TEST(EditorOptions, WireframeColoursFollowTheirCount)
{
    AppDirectoryScope app;
    QTE_SetDefaultOptions();
    const QTE_Color3 colors[2] = {{1, 2, 3}, {250, 251, 252}};
    // With two colours, the WireframeModeParams section that ends the file writes m_nBrushColors =
    // 2 and exactly Color0 and Color1.
    QTE_SetWireframeColors(colors, 2);
    ASSERT_TRUE(QTE_SaveOptions(false));
    std::string text = app.read("editor.cfg");
    const std::string tail = "WireframeModeParams\n{\n"
                             "\tm_nBrushColors = 2;\n"
                             "\tm_bShowWMVerts = true;\n"
                             "\tm_bShowWMCenters = true;\n"
                             "\tColor0 = \"[1 2 3]\";\n"
                             "\tColor1 = \"[250 251 252]\";\n"
                             "}\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(EditorOptions, FailedSaveKeepsTheOldFileAndSaysSo)
{
    AppDirectoryScope app;
    app.dir().write("editor.cfg", "old options\n");
    // A directory named editor.cfg.tmp blocks the temporary file, so the save returns false,
    // leaves the old editor.cfg as it was and logs exactly one line.
    std::filesystem::create_directory(app.dir().file("editor.cfg.tmp"));
    QTE_SetDefaultOptions();
    EXPECT_FALSE(QTE_SaveOptions(true));
    EXPECT_EQ(app.read("editor.cfg"), "old options\n");
    EXPECT_EQ(app.read("conlog.txt"),
              "QTE_SaveOptions(): невозможно открыть файл настроек для записи, возможно у "
              "вас нет прав или диск защищен от записи\n");
}

TEST(EditorOptions, ValidationRepairsTheTwoValuesWithOneMessageEach)
{
    AppDirectoryScope app;
    QTE_SetDefaultOptions();
    // Four values are set wrong: the smoothing mode 5 becomes 2 and the negative sensitivity
    // becomes 1.0, each with one log line, the selection mask flag is expected true again, and
    // m_iRenderMethod 99 is kept.
    EditorOptions.GridOptions.m_iGridSmoothMode = 5;
    EditorOptions.m_flMouseSensivity = -2.0f;
    EditorOptions.g_bShowSelectionMask = false;
    EditorOptions.m_iRenderMethod = 99;
    QTE_ValidateOptions();
    EXPECT_EQ(EditorOptions.GridOptions.m_iGridSmoothMode, 2);
    EXPECT_EQ(EditorOptions.m_flMouseSensivity, 1.0f);
    EXPECT_TRUE(EditorOptions.g_bShowSelectionMask);
    // Every other value is taken as it is.
    EXPECT_EQ(EditorOptions.m_iRenderMethod, 99);
    std::string log = app.read("conlog.txt");
    EXPECT_EQ(CountOccurrences(log, "QTE_ValidateOptions(): недопустимое значение у "
                                    "EditorOptions.GridOptions.m_iGridSmoothMode, чиним\n"),
              1u);
    EXPECT_EQ(
        CountOccurrences(
            log, "QTE_ValidateOptions(): недопустимое значение у EditorOptions.m_flMouseSensivity, чиним\n"),
        1u);
}

TEST_F(EditorOptionsLoad, NoFileGivesTheDefaultsSilently)
{
    // Values are spoiled before the load, so the checks prove that a missing editor.cfg restores
    // the defaults instead of leaving them, with nothing logged.
    EditorOptions.m_flFov = 1.0f;
    EditorOptions.g_bShowSelectionMask = false;
    QTE_LoadOptions();
    EXPECT_EQ(EditorOptions.m_flFov, 97.5f);
    EXPECT_EQ(EditorOptions.m_iMinCullTreeNodeSize, 1024);
    EXPECT_TRUE(EditorOptions.g_bShowSelectionMask);
    EXPECT_FALSE(EditorOptions.m_bRedraw3DContinuously);
    EXPECT_STREQ(EditorOptions.m_szDefaultRenderPlugin, "Движок отрисовки моделей GoldSource/Xash");
    ASSERT_EQ(EditorOptions.m_nBrushColors, 11);
    // The default list has 11 colours; the last one is checked as a sample.
    EXPECT_EQ(WireframeColors().back(), (QTE_Color3{235, 110, 68}));
    EXPECT_EQ(log(), "");
}

TEST_F(EditorOptionsLoad, SavedOptionsReadBackTheSame)
{
    // Non-default values of several kinds (bool, int, colour, a float with a fraction, Cyrillic
    // text, a three-colour list) are saved, loaded and saved again; the second save must equal the
    // first byte for byte.
    QTE_SetDefaultOptions();
    EditorOptions.m_bAutoSelect = true;
    EditorOptions.GridOptions.m_iCustomHLStep = 64;
    EditorOptions.GridOptions.m_cMainColor = {1, 2, 3};
    EditorOptions.m_flZMax = 8192.25f;
    EditorOptions.m_flFov = 90.0f;
    strcpy(EditorOptions.m_szLayoutName, "Моя раскладка");
    const QTE_Color3 colors[3] = {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}};
    QTE_SetWireframeColors(colors, 3);
    ASSERT_TRUE(QTE_SaveOptions(false));
    std::string saved = app.read("editor.cfg");

    QTE_LoadOptions();
    EXPECT_TRUE(EditorOptions.m_bAutoSelect);
    EXPECT_EQ(EditorOptions.GridOptions.m_iCustomHLStep, 64);
    EXPECT_EQ(EditorOptions.GridOptions.m_cMainColor, (QTE_Color3{1, 2, 3}));
    EXPECT_EQ(EditorOptions.m_flZMax, 8192.25f);
    EXPECT_STREQ(EditorOptions.m_szLayoutName, "Моя раскладка");
    EXPECT_EQ(WireframeColors(), (std::vector<QTE_Color3>{{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}));
    ASSERT_TRUE(QTE_SaveOptions(false));
    EXPECT_EQ(app.read("editor.cfg"), saved);
    EXPECT_EQ(log(), "");
}

// Earlier builds wrote an update address under a name no server answers: the start checked it and failed
// every time. It reads as no address; an address the user chose is kept.
TEST_F(EditorOptionsLoad, TheUnservedUpdateAddressOfEarlierBuildsReadsAsNone)
{
    struct Case
    {
        const char* stored;
        const char* read;
    };
    // The first stored address is expected to read back empty and the second unchanged;
    // m_bCheckForUpdates stays true in both, so only the address is dropped.
    const Case cases[] = {{"https://updates.example.org/qte/update.gpup", ""},
                          {"https://mirror.local/qte/update.gpup", "https://mirror.local/qte/update.gpup"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Load(std::string("MainTovrinOptions\n{\n\tm_bCheckForUpdates = true;\n\tm_szUpdatesURL = \"") +
             c.stored + "\";\n}\n");
        EXPECT_STREQ(EditorOptions.m_szUpdatesURL, c.read);
        EXPECT_TRUE(EditorOptions.m_bCheckForUpdates);
    }
}

TEST_F(EditorOptionsLoad, OutOfRangeValuesAreRepairedWithOneMessageEach)
{
    // Values read from a file pass through the same validation, giving one message per repaired
    // value under the QTE_ValidateOptions name.
    Load("MainTovrinOptions\n{\n\tm_flMouseSensivity = -2.000;\n}\n"
         "GridTovrinOptions\n{\n\tm_iGridSmoothMode = 5;\n}\n");
    EXPECT_EQ(EditorOptions.m_flMouseSensivity, 1.0f);
    EXPECT_EQ(EditorOptions.GridOptions.m_iGridSmoothMode, 2);
    EXPECT_EQ(CountOccurrences(
                  log(),
                  "QTE_ValidateOptions(): недопустимое значение у EditorOptions.m_flMouseSensivity, чиним\n"),
              1u);
    EXPECT_EQ(CountOccurrences(log(), "QTE_ValidateOptions(): недопустимое значение у "
                                      "EditorOptions.GridOptions.m_iGridSmoothMode, чиним\n"),
              1u);
}

TEST_F(EditorOptionsLoad, MissingSectionsKeepDefaultsAndSaySo)
{
    // Only GenericTovrinOptions is present: TRUE in capitals reads as true, other values keep
    // their defaults, and each missing top-level section logs one line, four in all, naming the
    // section and the Global section searched.
    Load("GenericTovrinOptions\n{\n\tm_bAutoSelect = TRUE;\n}\n");
    EXPECT_TRUE(EditorOptions.m_bAutoSelect);
    EXPECT_EQ(EditorOptions.m_flFov, 97.5f);
    EXPECT_EQ(CountOccurrences(log(), "Sub_ReadCFGSection(): секция"), 4u);
    EXPECT_NE(log().find("Sub_ReadCFGSection(): секция \"MainTovrinOptions\" не найдена в секции \"Global\""),
              std::string::npos);
}

TEST_F(EditorOptionsLoad, WithoutWireframeSectionElevenColoursAreBlack)
{
    // With no WireframeModeParams section the list still has 11 entries, but all are zero unlike
    // the defaults, while m_bShowWMVerts keeps its default true.
    Load("GenericTovrinOptions\n{\n}\n");
    EXPECT_EQ(WireframeColors(), std::vector<QTE_Color3>(11, QTE_Color3{0, 0, 0}));
    EXPECT_TRUE(EditorOptions.m_bShowWMVerts);
}

TEST_F(EditorOptionsLoad, ColoursMissingFromTheSectionStayBlack)
{
    // With a count of 2, Color0 is absent and stays zero, Color1 is read, and Color2 lies beyond
    // the count and is ignored.
    Load("WireframeModeParams\n{\n\tm_nBrushColors = 2;\n\tm_bShowWMVerts = false;\n"
         "\tColor1 = \"[10 20 30]\";\n\tColor2 = \"[1 1 1]\";\n}\n");
    EXPECT_EQ(WireframeColors(), (std::vector<QTE_Color3>{{0, 0, 0}, {10, 20, 30}}));
    EXPECT_FALSE(EditorOptions.m_bShowWMVerts);
}

TEST_F(EditorOptionsLoad, ColourCountThatCannotBeAllocatedFallsBackToTheDefault)
{
    // A negative, zero, huge or 1025 count is each replaced by 11 with one log message; Color0 is
    // still read into the eleven-entry list and the rest stay zero. The log is emptied per case so
    // each count covers that case alone.
    for (const char* count : {"-5", "0", "2147483647", "1025"})
    {
        SCOPED_TRACE(count);
        app.dir().write("conlog.txt", "");
        Load(std::string("WireframeModeParams\n{\n\tm_nBrushColors = ") + count +
             ";\n\tColor0 = \"[7 7 7]\";\n}\n");
        ASSERT_EQ(EditorOptions.m_nBrushColors, 11);
        EXPECT_EQ(WireframeColors()[0], (QTE_Color3{7, 7, 7}));
        EXPECT_EQ(WireframeColors()[1], (QTE_Color3{0, 0, 0}));
        EXPECT_EQ(
            CountOccurrences(
                log(), "QTE_LoadOptions(): недопустимое значение у EditorOptions.m_nBrushColors, чиним\n"),
            1u);
    }
}

TEST_F(EditorOptionsLoad, ADamagedFileIsKeptBesideWithANoticeAndWhatSurvivedIsRead)
{
    // The user's file is the golden one with m_bCheckForUpdates switched to false, away from its
    // default true, so that flag shows whether the user's part was read.
    std::string mine = ReadSourceFile("tests/core/golden/editor.cfg");
    const std::string key = "m_bCheckForUpdates = true;";
    mine.replace(mine.find(key), key.size(), "m_bCheckForUpdates = false;");
    const size_t grid = mine.find("GridTovrinOptions");
    struct Case
    {
        const char* what;
        std::string text;
        // The user's value, written before the damage, is still read.
        bool keepsMine;
    };
    // Truncated or malformed text keeps what came before the damage; empty, binary or unstructured
    // text keeps nothing of the user's, so the flag reads true. The binary case gives its length
    // so the embedded zero bytes are kept.
    const Case cases[] = {
        {"cut inside a section", mine.substr(0, grid + 40), true},
        {"cut after a name", mine.substr(0, mine.find("m_bShowIn3D") + 11), true},
        {"cut inside a quoted value", mine.substr(0, mine.find("m_szProxyAdress") + 24), true},
        {"a value without its semicolon", mine.substr(0, grid) + "X\n{\n\ta = 1\n}\n", true},
        {"a brace too many", mine + "}\n", true},
        {"empty", "", false},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe{{=;", 22), false},
        {"other text", "just some words\n", false},
    };
    for (const Case& c : cases)
    {
        // The previous copy and any pending notices are cleared so each case yields exactly one
        // .bad file and one notice naming its path.
        std::filesystem::remove(app.dir().file("editor.cfg.bad"));
        QTE_TakeStartupNotices();
        Load(c.text);
        EXPECT_EQ(app.read("editor.cfg.bad"), c.text) << c.what;
        const std::vector<std::string> notices = QTE_TakeStartupNotices();
        ASSERT_EQ(notices.size(), 1u) << c.what;
        EXPECT_NE(notices[0].find("Файл настроек editor.cfg повреждён"), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(app.dir().file("editor.cfg.bad")), std::string::npos) << notices[0];
        EXPECT_EQ(EditorOptions.m_bCheckForUpdates, !c.keepsMine) << c.what;
        // The exit writes the file anew; the copy stays.
        ASSERT_TRUE(QTE_SaveOptions(true));
        EXPECT_EQ(app.read("editor.cfg.bad"), c.text) << c.what;
    }

    // A whole file, and one of the editor's partial ones, are no damage.
    std::filesystem::remove(app.dir().file("editor.cfg.bad"));
    // A complete file and a file holding only one section give no notice and no .bad copy, so a
    // missing section alone is not taken as damage.
    for (const std::string& text :
         {mine, std::string("MainTovrinOptions\n{\n\tm_bCheckForUpdates = false;\n}\n")})
    {
        Load(text);
        EXPECT_FALSE(EditorOptions.m_bCheckForUpdates);
        EXPECT_TRUE(QTE_TakeStartupNotices().empty()) << text;
        EXPECT_FALSE(app.dir().exists("editor.cfg.bad"));
    }
}
