// After every change, whatever caused it, the status line and every view show the new state: the driven
// editor (tests/driven/StaleScreenScenarios.h) types and clicks through the X server and reads the status
// panels, the history panel and the views' pixels back.
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/FileContents.h"
#include "tests/support/TqmChunks.h"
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

// The game's classes with light after more point classes than the primitives' list has entries.
constexpr char MANY_POINT_CLASSES[] =
    "@SolidClass = worldspawn : \"World entity\" []\n"
    "@PointClass = ambient_generic : \"Sound\" []\n"
    "@PointClass = env_sprite : \"Sprite\" []\n"
    "@PointClass = info_null : \"Null\" []\n"
    "@PointClass = info_player_deathmatch : \"Deathmatch start\" []\n"
    "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Player start\" []\n"
    "@PointClass = info_target : \"Target\" []\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" []\n";

// The driven editor's run of the scenario on the map, in a program folder whose game has the classes
// given, or else the folder's own.
DrivenRun RunOnScreenMap(const char* scenario, const EditorProgramFolder& program = EditorProgramFolder())
{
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

// After a point class is chosen for the point-entity tool, the brush tool's list still holds the primitive
// chosen for it and Enter makes that box, one step that Ctrl+Z and Ctrl+Y take back and give again byte for
// byte; the point-entity tool chosen again still has the class chosen for it.
TEST(StaleScreensInEditor, EachObjectListKeepsItsOwnChoice)
{
    EditorProgramFolder program;
    program.write("m2.fgd", MANY_POINT_CLASSES);
    const DrivenRun run = RunOnScreenMap("brush-tool-after-a-point-class", program);
    const std::vector<std::string> expected = {
        "made light",        // the light placed
        "object list Куб",   // the brush tool chosen
        "brushes 2 faces 6", // Enter
        "brushes 1 faces 6", // Ctrl+Z
        "brushes 2 faces 6", // Ctrl+Y
        "point list light",  // the point-entity tool chosen again
        "tool class light",
    };
    EXPECT_EQ(run.notes, expected) << run.report;

    const auto saved = [&program](const char* name)
    { return TqmWithoutMapInfo(ReadWholeFile(program.file(name))); };
    const std::string before = saved("before.tqm");
    const std::string made = saved("made.tqm");
    ASSERT_FALSE(before.empty());
    EXPECT_NE(made, before) << "the brush is saved";
    EXPECT_TRUE(saved("undone.tqm") == before) << "Ctrl+Z gives back the map saved before";
    EXPECT_TRUE(saved("redone.tqm") == made) << "Ctrl+Y gives back the map saved with the brush";
}

// A tool switch keeps the selection and the views show it as the tool chosen shows a selection: the
// point-entity and select tools with the box gizmo (its 3D arrows with it) and its handles around it in the
// front and the side view, the brush tool, whose box is a new object's, with the objects' selected look
// alone.
TEST(StaleScreensInEditor, TheSelectionShowsAfterEveryToolSwitch)
{
    std::vector<std::string> expected;
    for (const char* what : {"light", "brush"})
        for (const char* when : {"clicked", "point tool", "brush tool", "select tool"})
            expected.push_back(std::string(what) + " " + when + " selected 1 " +
                               (std::string(when) == "brush tool" ? "box no front no side no"
                                                                  : "box yes front yes side yes"));
    EXPECT_EQ(RunOnScreenMap("selection-shown-after-tool-switches").notes, expected);
}

// Undo and redo of a light's move in the front view take the box gizmo with the light, in the front and the
// side view.
TEST(StaleScreensInEditor, TheBoxFollowsUndoAndRedoOfAPointEntitysMove)
{
    const std::vector<std::string> expected = {
        "moved light z -64 box at z 0 front no side no box at z -64 front yes side yes",
        "undone light z 0 box at z 0 front yes side yes box at z -64 front no side no",
        "redone light z -64 box at z 0 front no side no box at z -64 front yes side yes",
    };
    EXPECT_EQ(RunOnScreenMap("point-entity-move-undone").notes, expected);
}
