// The editor's first whole use through its own windows on the X display: three starts of the editor
// with a driver inside, over one program folder (tests/driven/M2Scenarios.h says what each does).
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A box brush of a Valve 220 map between the two corners, every face textured alike.
std::string BoxBrush(int x0, int y0, int z0, int x1, int y1, int z1)
{
    char text[1024];
    snprintf(text, sizeof(text),
             "{\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) WALL [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) WALL [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) WALL [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) WALL [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
             "}\n",
             // top, bottom
             x0, y1, z1, x1, y1, z1, x1, y0, z1, x0, y0, z0, x1, y0, z0, x1, y1, z0,
             // west, east
             x0, y1, z1, x0, y0, z1, x0, y0, z0, x1, y1, z0, x1, y0, z0, x1, y0, z1,
             // north, south
             x1, y1, z1, x0, y1, z1, x0, y1, z0, x1, y0, z0, x0, y0, z0, x0, y0, z1);
    return text;
}

const std::string IMPORTED_MAP = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n" +
                                 BoxBrush(-256, -256, -16, 256, 256, 0) +
                                 BoxBrush(-256, -256, 128, 256, 256, 144) +
                                 "}\n{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 36\"\n}\n";
} // namespace

TEST(M2, ANewMapWithABrushIsSavedOpenedAgainFromTheCommandLineAndFromTheRecentMaps)
{
    EditorProgramFolder program;
    program.write("test.map", IMPORTED_MAP);

    const DrivenRun first = RunDrivenEditor(program, "m2-new-save-open-import");
    // The later starts use the map it saved.
    ASSERT_TRUE(first.finished) << first.report;
    EXPECT_EQ(first.failures, "") << first.report;
    EXPECT_EQ(first.status, 0) << first.report;
    EXPECT_TRUE(program.exists("m1.tqm"));
    EXPECT_NE(program.read("editor.cfg").find("MenuCommands"), std::string::npos);
    EXPECT_TRUE(program.exists("mru.dat"));
    EXPECT_TRUE(program.exists("vars.cfg"));
    // Drawn, then read back from the file.
    const std::vector<std::string> drawn = NotesStartingWith(first, "brush ");
    ASSERT_EQ(drawn.size(), 2u) << first.report;
    EXPECT_EQ(drawn[1], drawn[0]);

    const DrivenRun second = RunDrivenEditor(program, "m2-map-on-command-line", {program.file("m1.tqm")});
    ASSERT_TRUE(second.finished) << second.report;
    EXPECT_EQ(second.failures, "") << second.report;
    EXPECT_EQ(second.status, 0) << second.report;
    EXPECT_EQ(NotesStartingWith(second, "brush "), std::vector<std::string>{drawn[0]}) << second.report;

    const DrivenRun third = RunDrivenEditor(program, "m2-recent-map");
    EXPECT_TRUE(third.finished) << third.report;
    EXPECT_EQ(third.failures, "") << third.report;
    EXPECT_EQ(third.status, 0) << third.report;
    // Newest first: the map of the second start, then the imported one.
    EXPECT_EQ(
        NotesStartingWith(third, "recent "),
        (std::vector<std::string>{"recent " + program.file("m1.tqm"), "recent " + program.file("test.map")}))
        << third.report;
    EXPECT_EQ(NotesStartingWith(third, "brush "), std::vector<std::string>{drawn[0]}) << third.report;
}

namespace
{
// Sets an option as the next start reads it from editor.cfg.
void SetOption(const EditorProgramFolder& program, const std::string& name, const char* value)
{
    std::string options = program.read("editor.cfg");
    const std::string key = "\t" + name + " = ";
    const size_t at = options.find(key);
    ASSERT_NE(at, std::string::npos) << name;
    options.replace(at + key.size(), options.find(';', at) - at - key.size(), value);
    program.write("editor.cfg", options);
}
} // namespace

TEST(M2, TheFirstConfigurationIsMadeThroughTheWizardAndServesTheNextStarts)
{
    EditorProgramFolder program;
    std::filesystem::remove_all(program.file("configs"));
    program.write("game/hl.exe", "");
    program.write("test.map", IMPORTED_MAP);

    const DrivenRun first = RunDrivenEditor(program, "m2-configuration-wizard");
    ASSERT_TRUE(first.finished) << first.report;
    EXPECT_EQ(first.failures, "") << first.report;
    EXPECT_EQ(first.status, 0) << first.report;
    EXPECT_EQ(first.notes, (std::vector<std::string>{
                               "textures Загрузчик Half-life WAD3(Ruvick.dll)",
                               "export Импортер-Экспортер в .map версии 220",
                               "game " + program.path() + "/game/", "point entities info_player_start, light",
                               "caption [Требуется перезапуск] Quillon Tovrin Editor", "windows 0"}))
        << first.report;
    const std::string config = program.read("configs/config0000.cfg");
    EXPECT_NE(config.find("m_szGameName = \"Test\";"), std::string::npos) << config;
    EXPECT_NE(config.find("m_szOriginalFileName = \"configs/config0000.cfg\";"), std::string::npos) << config;

    // The next start makes its map with that configuration, asked nothing about games; the question of
    // the first start is asked again so that the whole first use runs.
    SetOption(program, "m_bPromptAutoUICompact", "true");
    const DrivenRun second = RunDrivenEditor(program, "m2-new-save-open-import");
    ASSERT_TRUE(second.finished) << second.report;
    EXPECT_EQ(second.failures, "") << second.report;
    EXPECT_EQ(second.status, 0) << second.report;
    const std::vector<std::string> drawn = NotesStartingWith(second, "brush ");
    ASSERT_EQ(drawn.size(), 2u) << second.report;

    const DrivenRun third = RunDrivenEditor(program, "m2-map-on-command-line", {program.file("m1.tqm")});
    ASSERT_TRUE(third.finished) << third.report;
    EXPECT_EQ(third.failures, "") << third.report;
    EXPECT_EQ(third.status, 0) << third.report;
    EXPECT_EQ(NotesStartingWith(third, "brush "), std::vector<std::string>{drawn[0]}) << third.report;
}
