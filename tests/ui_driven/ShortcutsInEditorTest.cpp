// The main window's shortcuts in the editor on an X server with a window manager, typed as a user types them
// under each tool: the driven editor (tests/driven/ShortcutScenarios.h) saves, undoes, redoes and changes
// the grid with the keys alone while the pointer rests on a view.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/BrushAndLightMap.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const TOOLS_IN_ORDER[] = {"select", "magnify", "camera", "point-entity",
                                      "brush",  "clipper", "vertex", "terrain"};

// The keys in the order typed after a player start was placed, and what each does to the map.
const struct
{
    const char* keys;
    const char* outcome;
} SHORTCUTS_IN_ORDER[] = {
    {"Ctrl+S", "saved"},  {"Ctrl+Z", "undone"},        {"Ctrl+S", "saved without it"},
    {"Ctrl+Y", "redone"}, {"Ctrl+S", "saved with it"}, {"[", "grid down"},
    {"]", "grid back"},
};
} // namespace

// Under every tool the main window's commands act on their keys as under the select tool: Ctrl+S writes
// the map and clears the caption's "*" (the file holds the player start placed, then after Ctrl+Z not, then
// after Ctrl+Y again), Ctrl+Z and Ctrl+Y step through the history, and [ and ] change the grid.
TEST(ShortcutsInEditor, MainWindowShortcutsActUnderEveryTool)
{
    EditorProgramFolder program;
    program.write("shortcuts.map", BRUSH_AND_LIGHT_MAP);

    const DrivenRun run = RunDrivenEditor(program, "shortcuts-under-every-tool");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;

    std::vector<std::string> expected;
    for (const char* tool : TOOLS_IN_ORDER)
        for (const auto& shortcut : SHORTCUTS_IN_ORDER)
            expected.push_back(std::string(tool) + " " + shortcut.keys + " " + shortcut.outcome);
    ASSERT_EQ(run.notes.size(), expected.size()) << run.report;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(run.notes[i], expected[i]);
}
