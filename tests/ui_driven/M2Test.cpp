// The editor's first whole use through its own windows on the X display: three starts of the editor
// with a driver inside, over one program folder (tests/driven/M2Scenarios.h says what each does).
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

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

std::vector<std::string> NotesStarting(const DrivenRun& run, const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& note : run.notes)
        if (note.rfind(start, 0) == 0)
            found.push_back(note);
    return found;
}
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
    const std::vector<std::string> drawn = NotesStarting(first, "brush ");
    ASSERT_EQ(drawn.size(), 2u) << first.report;
    EXPECT_EQ(drawn[1], drawn[0]);

    const DrivenRun second = RunDrivenEditor(program, "m2-map-on-command-line", {program.file("m1.tqm")});
    ASSERT_TRUE(second.finished) << second.report;
    EXPECT_EQ(second.failures, "") << second.report;
    EXPECT_EQ(second.status, 0) << second.report;
    EXPECT_EQ(NotesStarting(second, "brush "), std::vector<std::string>{drawn[0]}) << second.report;

    const DrivenRun third = RunDrivenEditor(program, "m2-recent-map");
    EXPECT_TRUE(third.finished) << third.report;
    EXPECT_EQ(third.failures, "") << third.report;
    EXPECT_EQ(third.status, 0) << third.report;
    // Newest first: the map of the second start, then the imported one.
    EXPECT_EQ(
        NotesStarting(third, "recent "),
        (std::vector<std::string>{"recent " + program.file("m1.tqm"), "recent " + program.file("test.map")}))
        << third.report;
    EXPECT_EQ(NotesStarting(third, "brush "), std::vector<std::string>{drawn[0]}) << third.report;
}
