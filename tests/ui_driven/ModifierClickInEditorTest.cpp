// Ctrl and Shift around clicks in the editor on an X server with a window manager, pressed as a user presses
// them: the driven editor (tests/driven/ModifierClickScenarios.h) takes the keys and the mouse from the
// server, where a keyboard's Ctrl is a left or a right one, and the keyboard may be with another widget than
// the views.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string WallNumber(int value)
{
    return std::to_string(value);
}

// A box brush of the Valve 220 format, its planes' points wound as the format wants them.
std::string WallBrush(int x0, int y0, int z0, int x1, int y1, int z1)
{
    const char* const TEXTURE = " WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n";
    auto point = [](int x, int y, int z)
    { return "( " + WallNumber(x) + " " + WallNumber(y) + " " + WallNumber(z) + " ) "; };
    return "{\n" + point(x0, 0, 0) + point(x0, 64, 0) + point(x0, 0, 64) + TEXTURE + point(x1, 0, 0) +
           point(x1, 0, 64) + point(x1, 64, 0) + TEXTURE + point(0, y0, 0) + point(0, y0, 64) +
           point(64, y0, 0) + TEXTURE + point(0, y1, 0) + point(64, y1, 0) + point(0, y1, 64) + TEXTURE +
           point(0, 0, z0) + point(64, 0, z0) + point(0, 64, z0) + TEXTURE + point(0, 0, z1) +
           point(0, 64, z1) + point(64, 0, z1) + TEXTURE + "}\n";
}

// A wall from (-128, -64, -64) to (-96, 64, 64) and its twin from x 96 to 128.
std::string WallsMap()
{
    return "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n" +
           WallBrush(-128, -64, -64, -96, 64, 64) + WallBrush(96, -64, -64, 128, 64, 64) + "}\n";
}
} // namespace

// Ctrl, left or right, adds a clicked wall to the selection and takes a selected one out of it, also
// when the keyboard was with the history list; the left Shift turns a press into a pan that selects
// nothing; under the vertex tool Ctrl adds a second corner.
TEST(ModifierClickInEditor, CtrlAddsAndRemovesAndShiftPansWhereverTheKeyboardIs)
{
    EditorProgramFolder program;
    program.write("walls.map", WallsMap());

    const DrivenRun run = RunDrivenEditor(program, "ctrl-shift-clicks-through-server");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    const std::vector<std::string> expected = {
        "selected 1",   // the left wall clicked
        "selected 2",   // the right one added with the left Ctrl
        "selected 1",   // the right one taken out again with the right Ctrl
        "selected 2",   // added again with the keyboard at the history list
        "captured yes", // the left Shift's press pans
        "selected 2",   // and selects nothing
        "vertices 1",   // a corner clicked under the vertex tool
        "vertices 2",   // a second one added with Ctrl
    };
    EXPECT_EQ(run.notes, expected) << run.report;
}
