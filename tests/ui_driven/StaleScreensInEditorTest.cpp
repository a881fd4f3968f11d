// After every change, whatever caused it, the status line and every view show the new state: the driven
// editor (tests/driven/StaleScreenScenarios.h) types and clicks through the X server and reads the status
// panels, the history panel and the views' pixels back.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/BrushAndLightMap.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The brush and the light of BRUSH_AND_LIGHT_MAP and another light at (-64, 64, 0).
const std::string SCREEN_MAP =
    std::string(BRUSH_AND_LIGHT_MAP) + "{\n\"classname\" \"light\"\n\"origin\" \"-64 64 0\"\n}\n";

// The driven editor's run of the scenario on the map.
DrivenRun RunOnScreenMap(const char* scenario)
{
    EditorProgramFolder program;
    program.write("screen.map", SCREEN_MAP);
    const DrivenRun run = RunDrivenEditor(program, scenario);
    ExpectFinishedCleanly(run);
    return run;
}

// A change and the selection panel's text once the views show it.
struct StatusAfter
{
    const char* change;
    const char* shown;
};

const StatusAfter STATUS_AFTER[] = {
    {"the brush clicked", "Браш с 6 гранями"},
    {"Escape", "Выбрано: < Нет >"},
    {"the second light added with Ctrl", "2 объектов"},
    {"the first light clicked", " light"},
    {"Delete", "Выбрано: < Нет >"},
    {"Ctrl+Z: the light back", "Выбрано: < Нет >"},
    {"Ctrl+Y: the light deleted again", "Выбрано: < Нет >"},
    {"a corner raised by the vertex tool, Enter", "Браш с 7 гранями"},
};
} // namespace

// Every change leaves the "Выбрано" panel naming what is selected: Escape and Delete that leave nothing,
// undo and redo, two point entities by Ctrl+click, a vertex edit that adds a face.
TEST(StaleScreensInEditor, TheSelectionPanelFollowsEveryChange)
{
    const DrivenRun run = RunOnScreenMap("status-line-after-every-change");
    const std::vector<std::string>& notes = run.notes;
    std::vector<std::string> shown = NotesStartingWith(run, "status ");
    for (std::string& line : shown)
        line = line.substr(7);
    ASSERT_EQ(shown.size(), std::size(STATUS_AFTER)) << testing::PrintToString(notes);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], STATUS_AFTER[i].shown) << "after " << STATUS_AFTER[i].change;
    EXPECT_NE(std::find(notes.begin(), notes.end(), "selected 2"), notes.end())
        << "Ctrl adds the second light";
    EXPECT_NE(std::find(notes.begin(), notes.end(), "faces 7"), notes.end())
        << "the raised corner adds a face";
}

// A closed map leaves the counts and the history panel to the map now in front, and to none after the
// last.
TEST(StaleScreensInEditor, AClosedMapsCountsAndHistoryGo)
{
    const std::vector<std::string> expected = {
        "counts 1 брашей, 3 сущностей", "history Выбор|------------ / 1 вып. / 0 отм.", // the imported map
        "counts 0 брашей, 1 сущностей", "history ------------ / 0 вып. / 0 отм.",       // the new map behind
        "counts 0 брашей, 0 сущностей", "history  /  / ",                               // none
    };
    EXPECT_EQ(RunOnScreenMap("closed-map-leaves-no-trace").notes, expected);
}

// Under the vertex tool, undo and redo of the click that selected the brush take its handles out of the
// 3D view and bring them back; the box and its 3D arrows stay hidden.
TEST(StaleScreensInEditor, VertexHandlesFollowUndoAndRedoOfTheSelection)
{
    const std::vector<std::string> expected = {
        "selected 1", "handles 4", "box no", // the vertex tool chosen
        "selected 0", "handles 0", "box no", // Ctrl+Z
        "selected 1", "handles 4", "box no", // Ctrl+Y
    };
    EXPECT_EQ(RunOnScreenMap("vertex-handles-follow-undo").notes, expected);
}

// The point-entity tool's marker dragged in the front view shows at its new height in the side view at
// once, with the pointer still in the front view.
TEST(StaleScreensInEditor, AMarkerMovedInOneViewMovesInTheOthers)
{
    const std::vector<std::string> expected = {"side view marker at z 96: yes",
                                               "side view marker at z 0: no"};
    EXPECT_EQ(RunOnScreenMap("point-marker-reaches-every-view").notes, expected);
}
