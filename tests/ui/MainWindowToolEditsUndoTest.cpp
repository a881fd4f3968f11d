// What the drawing tools, the vertex tool, the terrain tool with its window and the rotating box make of a
// map is one history step each: Ctrl+Z gives back the map saved before, Ctrl+Y the map saved after, and
// undo and redo of an earlier step of the same object keep the edit made since.
#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/EditorHandles.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "document/TerrainBrush.h"
#include "tests/support/ValueScope.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr const char* SCIENTIST_FGD =
    "@SolidClass = worldspawn : \"World\" []\n"
    "@PointClass size(-16 -16 0, 16 16 72) = monster_scientist : \"Scientist\" [\n"
    " angles(string) : \"Pitch Yaw Roll\" : \"0 0 0\"\n"
    " body(integer) : \"Body\" : 0 ]\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = info_target : \"Target\" []\n";

class MainWindowToolEditsUndo : public MapInMainWindow
{
protected:
    MainWindowToolEditsUndo() : MapInMainWindow(SCIENTIST_FGD) {}

    // Terrain over (32, -96)-(96, -32) drawn with the terrain tool and made with Enter; the tool stays
    // chosen.
    void DrawTerrain() { MapInMainWindow::DrawTerrain(Vector(32, -96, 0), Vector(96, -32, 0)); }
    // A press over from with the frames of the picks, the cursor to to, a frame, the release.
    void SlowDrag(const Vector& from, const Vector& to)
    {
        MoveTo(VIEW_XY, from);
        Press(VIEW_XY, 2);
        MoveTo(VIEW_XY, to);
        Frame(VIEW_XY);
        Release(VIEW_XY);
    }
    void UndoRedo(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Trigger("miUndo");
        for (int i = 0; i < steps; ++i)
            Trigger("miRedo");
    }
    // The last entry above the history list's line.
    std::string LastStep() const
    {
        const std::vector<std::string> entries = HistoryEntries();
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i] == "------------")
                return i > 0 ? entries[i - 1] : std::string();
        }
        return {};
    }
    // The entries below the history list's line: the steps undone.
    std::vector<std::string> UndoneSteps() const
    {
        const std::vector<std::string> entries = HistoryEntries();
        const auto line = std::find(entries.begin(), entries.end(), "------------");
        return line == entries.end() ? std::vector<std::string>()
                                     : std::vector<std::string>(line + 1, entries.end());
    }

    // The terrain editor window the terrain tool shows; its resolution is that of new terrain.
    TQteTerrainEditor* terrainEditor = new TQteTerrainEditor(window.get());
    ValueScope<int> resolution{EditorOptions.m_iDefTerrainBrushResoulution, 4};
};
} // namespace

// Drawn, the object is one step named for it; Ctrl+Z takes it away and Ctrl+Y brings it back under its
// id, so a move of it made later is undone and redone with it.
TEST_F(MainWindowToolEditsUndo, DrawingIsOneStepThatCtrlZTakesAwayAndCtrlYPutsBack)
{
    const struct
    {
        const char* object;
        const char* entry;
        std::function<void()> draw;
        Vector pick;
        Vector moveTo;
    } drawings[] = {
        {"a brush", "Создание браша", [this] { DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0)); },
         Vector(0, 40, 0), Vector(0, 0, 0)},
        {"a point entity", "Создание сущности", [this] { PlaceEntity(Vector(-96, 64, 0)); },
         Vector(-96, 64, 0), Vector(-64, 80, 0)},
        {"terrain", "Создание ландшафта", [this] { DrawTerrain(); }, Vector(32, -64, 0), Vector(80, -48, 0)},
    };
    for (const auto& drawing : drawings)
    {
        SCOPED_TRACE(drawing.object);
        ClickButton("btSelectionTool");
        Key(Qt::Key_Escape);
        const std::string start = Saved();
        const uint32_t objects = Document().m_Objects.count;
        const std::string done = HistoryPanel(0);

        drawing.draw();
        ClickButton("btSelectionTool");
        const std::string drawn = Saved();
        ASSERT_NE(Difference(drawn, start), "") << "the object is in the map";
        EXPECT_EQ(LastStep(), drawing.entry);

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Document().m_Objects.count, objects) << "Ctrl+Z takes the object away";
        EXPECT_EQ(UndoneSteps(), std::vector<std::string>{drawing.entry}) << "the step undone keeps its name";
        EXPECT_EQ(Difference(Saved(), start), "");
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Difference(Saved(), drawn), "") << "Ctrl+Y puts it back";

        // The box's centre handle moves the object brought back; undo and redo of both steps find it.
        Key(Qt::Key_Escape);
        Frame(VIEW_XY);
        Click(VIEW_XY, drawing.pick);
        Frame(VIEW_XY);
        ASSERT_EQ(Document().m_Selection.count, 1u);
        const Vector centre = Document().m_Selection[0]->BoundsCentre();
        Drag(VIEW_XY, Vector(centre.x, centre.y, 0), drawing.moveTo);
        const std::string moved = Saved();
        ASSERT_NE(Difference(moved, drawn), "") << "the drag moved it";
        int steps = 0;
        for (; HistoryPanel(0) != done && steps < 10; ++steps)
            Trigger("miUndo");
        EXPECT_EQ(Difference(Saved(), start), "") << "every step since undone";
        for (int i = 0; i < steps; ++i)
            Trigger("miRedo");
        EXPECT_EQ(Difference(Saved(), moved), "") << "and redone";
    }
}

// A brush moved, then a corner of it dragged in the vertex tool (out, or onto the next corner, which
// merges them) and kept with Enter: one step, and undo and redo of the move keep the corner.
TEST_F(MainWindowToolEditsUndo, ACornerEditIsOneStepThatUndoAndRedoOfAnEarlierMoveKeep)
{
    const struct
    {
        const char* edit;
        Vector corner;
        Vector to;
    } edits[] = {
        {"a corner dragged out", Vector(80, 80, 0), Vector(96, 96, 0)},
        {"a corner dragged onto the next one", Vector(80, 80, 0), Vector(16, 80, 0)},
    };
    for (const auto& edit : edits)
    {
        SCOPED_TRACE(edit.edit);
        for (QTE_BrushObject* brush : Brushes())
            Document().RemoveObject(brush);
        DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
        Click(VIEW_XY, Vector(0, 40, 0));
        Frame(VIEW_XY);
        Drag(VIEW_XY, Vector(32, 32, 0), Vector(48, 48, 0));
        ASSERT_EQ(Brushes()[0]->m_Bounds.maxs.x, 80.0f) << "the brush moved to (16, 16)-(80, 80)";
        const std::string moved = Saved();
        const size_t entries = HistoryEntries().size();

        ClickButton("btVertexTool");
        SlowDrag(edit.corner, edit.to);
        Key(Qt::Key_Return);
        const std::string edited = Saved();
        ASSERT_NE(Difference(edited, moved), "") << "the corner moved";
        EXPECT_EQ(HistoryEntries().size(), entries + 1) << "one step";
        EXPECT_EQ(LastStep(), "Трансформация браша");

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Difference(Saved(), moved), "") << "Ctrl+Z takes the corner back";
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Difference(Saved(), edited), "");
        UndoRedo(2);
        EXPECT_EQ(Difference(Saved(), edited), "") << "undo and redo of the move";
    }
}

// Terrain moved with the box, then its face raised by a stroke or given another resolution in the
// terrain editor window: one step each, kept by undo and redo of the move.
TEST_F(MainWindowToolEditsUndo, ATerrainStrokeOrResolutionIsOneStepThatUndoAndRedoOfAnEarlierMoveKeep)
{
    const struct
    {
        const char* edit;
        std::function<void()> steps;
    } edits[] = {
        {"a raise stroke",
         [this]
         {
             QTest::mouseClick(terrainEditor->btRaiseLower, Qt::LeftButton);
             MoveTo(VIEW_XY, Document().m_TerrainBrushes[0]->BoundsCentre());
             Press(VIEW_XY, 3);
             Release(VIEW_XY);
             QTest::mouseClick(terrainEditor->btSelect, Qt::LeftButton);
         }},
        {"another resolution",
         [this]
         {
             terrainEditor->seTerrainResolution->setFocus();
             QTest::keyClick(terrainEditor->seTerrainResolution, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(terrainEditor->seTerrainResolution, "6");
         }},
    };
    DrawTerrain();
    ClickButton("btSelectionTool");
    ASSERT_EQ(Document().m_TerrainBrushes.count, 1u);
    for (const auto& edit : edits)
    {
        SCOPED_TRACE(edit.edit);
        Key(Qt::Key_Escape);
        Frame(VIEW_XY);
        const BBox terrain = Document().m_TerrainBrushes[0]->m_Bounds;
        Click(VIEW_XY, Vector(terrain.mins.x, terrain.mins.y + 32, 0));
        Frame(VIEW_XY);
        ASSERT_EQ(Document().m_Selection.count, 1u);
        const Vector centre = Document().m_Selection[0]->BoundsCentre();
        Drag(VIEW_XY, Vector(centre.x, centre.y, 0), Vector(centre.x + 16, centre.y + 16, 0));
        const std::string moved = Saved();
        ASSERT_EQ(LastStep(), "Трансформация ландшафта");

        // The terrain tool with its window: a click picks the face the window edits.
        ClickButton("btTerrainTool");
        ASSERT_TRUE(terrainEditor->isVisible());
        Click(VIEW_XY, Vector(centre.x + 16, centre.y + 16, 0));
        ASSERT_NE(terrainEditor->editedFace, nullptr);
        const size_t entries = HistoryEntries().size();
        edit.steps();
        const std::string edited = Saved();
        ASSERT_NE(Difference(edited, moved), "") << "the terrain changed";
        EXPECT_EQ(HistoryEntries().size(), entries + 1) << "one step";

        Trigger("miUndo");
        EXPECT_EQ(Difference(Saved(), moved), "") << "undone";
        Trigger("miRedo");
        EXPECT_EQ(Difference(Saved(), edited), "") << "redone";
        UndoRedo(2);
        EXPECT_EQ(Difference(Saved(), edited), "") << "undo and redo of the move";
        ClickButton("btSelectionTool");
    }
}

// The terrain tool lists the face its window edits in the selection. Undo back past the terrain's drawing
// takes the terrain away with its faces: the selection, which the status bar reads after each undo, keeps
// none of them, and redo brings the terrain and its stroke back.
TEST_F(MainWindowToolEditsUndo, UndoPastTheDrawingOfTerrainWhoseFaceIsPickedLeavesNoFaceListed)
{
    const std::string empty = Saved();
    DrawTerrain();
    ASSERT_EQ(Document().m_TerrainBrushes.count, 1u);
    ASSERT_TRUE(terrainEditor->isVisible());
    const Vector centre = Document().m_TerrainBrushes[0]->BoundsCentre();
    Click(VIEW_XY, Vector(centre.x, centre.y, 0));
    ASSERT_NE(terrainEditor->editedFace, nullptr);
    ASSERT_EQ(Document().m_Selection.count, 1u) << "the picked face";
    QTest::mouseClick(terrainEditor->btRaiseLower, Qt::LeftButton);
    MoveTo(VIEW_XY, centre);
    Press(VIEW_XY, 3);
    Release(VIEW_XY);
    const std::string stroked = Saved();
    ASSERT_NE(Difference(stroked, empty), "");

    for (int step = 0; step < 2; ++step)
        Trigger("miUndo");
    EXPECT_EQ(Document().m_TerrainBrushes.count, 0u);
    EXPECT_EQ(Document().m_Selection.count, 0u);
    EXPECT_EQ(terrainEditor->editedFace, nullptr);
    EXPECT_EQ(Difference(Saved(), empty), "");
    for (int step = 0; step < 2; ++step)
        Trigger("miRedo");
    EXPECT_EQ(Difference(Saved(), stroked), "");
}

// A point entity turned with the box in its rotate mode saves its turn in its "angles" key (added when
// it has none), marks the map and is undone and redone by its step.
TEST_F(MainWindowToolEditsUndo, AnEntityTurnedWithTheRotatingBoxWritesItsAnglesKey)
{
    const struct
    {
        const char* entity;
        const char* className;
        // Null: the entity has no "angles" key.
        const char* angles;
        const char* turned;
    } turns[] = {
        {"a scientist facing 90", "monster_scientist", "0 90 0", "0 180 0"},
        {"a target without the key", "info_target", nullptr, "0 90 0"},
    };
    for (const auto& turn : turns)
    {
        SCOPED_TRACE(turn.entity);
        ClickButton("btSelectionTool");
        Key(Qt::Key_Escape);
        for (QTE_Entity* old :
             std::vector<QTE_Entity*>(Document().m_Entities.begin() + 1, Document().m_Entities.end()))
            Document().RemoveEntity(old);
        QTE_Entity* entity = Document().CreatePointEntity(turn.className, Vector(-64, 32, 0));
        ASSERT_NE(entity, nullptr);
        if (turn.angles)
        {
            entity->SetKeyValue(entity->FindKey("angles"), turn.angles);
            entity->ReadKeyValues();
        }
        ASSERT_EQ(entity->FindKey("angles") >= 0, turn.angles != nullptr);
        const std::string start = Saved();
        const Vector centre = entity->BoundsCentre();
        Click(VIEW_XY, Vector(centre.x, centre.y, 0));
        ASSERT_EQ(Document().m_Selection.count, 1u);
        Trigger("miGizmoModeRotate");
        Frame(VIEW_XY);
        const size_t entries = HistoryEntries().size();

        // The rotate handle off the box's north-east corner, dragged round to where the north-west one
        // is: a quarter turn.
        const QTE_BoxGizmo& box = *Document().m_pBoxGizmo;
        const Vector northWest = box.m_Handles[0]->m_vPosition;
        const Vector northEast = box.m_Handles[1]->m_vPosition;
        ASSERT_GT(northEast.x, centre.x);
        ASSERT_GT(northEast.y, centre.y);
        MoveTo(VIEW_XY, northEast);
        Press(VIEW_XY, 2);
        MoveTo(VIEW_XY, Vector(centre.x, northEast.y + 8, 0));
        Frame(VIEW_XY);
        MoveTo(VIEW_XY, northWest);
        Frame(VIEW_XY);
        Release(VIEW_XY);

        EXPECT_EQ(HistoryEntries().size(), entries + 1);
        EXPECT_EQ(LastStep(), "Трансформация сущности");
        const int angles = entity->FindKey("angles");
        ASSERT_GE(angles, 0);
        EXPECT_STREQ(entity->m_Keys[angles].value, turn.turned);
        EXPECT_EQ(ShownCaption(*map), LastSaved().substr(LastSaved().rfind('/') + 1) + "*");
        const std::string turned = Saved();
        ASSERT_NE(Difference(turned, start), "");
        EXPECT_NE(turned.find(turn.turned), std::string::npos) << "the file keeps the turn";

        Trigger("miUndo");
        EXPECT_EQ(Difference(Saved(), start), "") << "undone";
        Trigger("miRedo");
        EXPECT_EQ(Difference(Saved(), turned), "") << "redone";
    }
}

// The vertex tool left chosen with a corner dragged in a map that closes unsaved keeps nothing of it: in
// the next map its corner edit is one step of that map alone.
TEST_F(MainWindowToolEditsUndo, TheVertexToolLeftInAClosedMapRecordsOnlyTheNextMapsCorners)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    Click(VIEW_XY, Vector(0, 40, 0));
    ClickButton("btVertexTool");
    SlowDrag(Vector(64, 64, 0), Vector(80, 80, 0));
    prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
    Trigger("miCloseCurrentDoc");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->DocumentWindows().empty());

    EditMap(window->miCreateNewClick());
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    Click(VIEW_XY, Vector(0, 40, 0));
    Frame(VIEW_XY);
    const std::string start = Saved();
    const size_t entries = HistoryEntries().size();
    ClickButton("btVertexTool");
    SlowDrag(Vector(64, 64, 0), Vector(96, 80, 0));
    Key(Qt::Key_Return);
    const std::string edited = Saved();
    ASSERT_NE(Difference(edited, start), "") << "the corner moved";
    EXPECT_EQ(HistoryEntries().size(), entries + 1) << "one step";

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), start), "");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), edited), "");
}

// Ctrl+Z while the vertex tool holds a dragged corner first records the corner, so that it is what Ctrl+Z
// takes back; undo and redo of the earlier move then keep it.
TEST_F(MainWindowToolEditsUndo, CtrlZInTheVertexToolTakesBackTheCornerNotTheMoveBefore)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    Click(VIEW_XY, Vector(0, 40, 0));
    Frame(VIEW_XY);
    Drag(VIEW_XY, Vector(32, 32, 0), Vector(48, 48, 0));
    const std::string moved = Saved();
    const size_t entries = HistoryEntries().size();
    ClickButton("btVertexTool");
    SlowDrag(Vector(80, 80, 0), Vector(96, 96, 0));
    const std::string edited = Saved();
    ASSERT_NE(Difference(edited, moved), "") << "the corner moved";

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), moved), "") << "the corner goes back, the brush stays moved";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), edited), "");
    UndoRedo(2);
    EXPECT_EQ(Difference(Saved(), edited), "") << "undo and redo of the move";
    EXPECT_EQ(HistoryEntries().size(), entries + 1) << "the corner is one step";
    // Enter settles the faces the corner bent, a step of its own after the recorded corner.
    Key(Qt::Key_Return);
    ASSERT_NE(Difference(Saved(), edited), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), edited), "");
}

// A brush moved with the box's centre handle, then cloned with Space over the top view: the copy stays
// where the brush was and the brush moves one grid step along both axes, one step of the history that
// marks the map. Ctrl+Z takes the copy away and puts the brush back where the move left it; Ctrl+Y clones
// again, and undo and redo of the move before keep both.
TEST_F(MainWindowToolEditsUndo, CloningWithSpaceIsOneStepThatCtrlZTakesBackWhole)
{
    const std::string start = Saved();
    const std::string done = HistoryPanel(0);
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    Click(VIEW_XY, Vector(0, 40, 0));
    Frame(VIEW_XY);
    Drag(VIEW_XY, Vector(32, 32, 0), Vector(48, 32, 0));
    ASSERT_EQ(Brushes()[0]->m_Bounds.mins.x, 16.0f) << "moved one grid step along x";
    ASSERT_EQ(Document().m_Selection.count, 1u);
    const std::string moved = Saved();
    const size_t entries = HistoryEntries().size();

    MoveTo(VIEW_XY, Vector(-48, -48, 0));
    Key(Qt::Key_Space);
    ASSERT_EQ(Brushes().size(), 2u) << "a copy is added";
    EXPECT_EQ(Brushes()[0]->m_Bounds.mins, Vector(32, 16, Brushes()[1]->m_Bounds.mins.z));
    EXPECT_EQ(Brushes()[1]->m_Bounds.mins.x, 16.0f) << "the copy stays where the brush was";
    EXPECT_EQ(HistoryEntries().size(), entries + 1) << "one step";
    EXPECT_EQ(LastStep(), "Клонирование");
    EXPECT_EQ(ShownCaption(*map), LastSaved().substr(LastSaved().rfind('/') + 1) + "*");
    const std::string cloned = Saved();
    ASSERT_NE(Difference(cloned, moved), "");

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Brushes().size(), 1u) << "Ctrl+Z takes the copy away";
    EXPECT_EQ(UndoneSteps(), std::vector<std::string>{"Клонирование"}) << "the step undone keeps its name";
    EXPECT_EQ(ShownCaption(*map), LastSaved().substr(LastSaved().rfind('/') + 1) + "*");
    EXPECT_EQ(Difference(Saved(), moved), "") << "and the brush back where the move left it";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), cloned), "") << "Ctrl+Y clones again";
    EXPECT_EQ(HistoryPanel(1), "0 отм.") << "nothing left to redo";

    int steps = 0;
    for (; HistoryPanel(0) != done && steps < 10; ++steps)
        Trigger("miUndo");
    EXPECT_EQ(Difference(Saved(), start), "") << "every step undone";
    for (int i = 0; i < steps; ++i)
        Trigger("miRedo");
    EXPECT_EQ(Difference(Saved(), cloned), "") << "and redone";

    // A clone after an undo drops the step undone.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(HistoryPanel(1), "1 отм.");
    ASSERT_EQ(Document().m_Selection.count, 1u);
    Key(Qt::Key_Space);
    EXPECT_EQ(HistoryPanel(1), "0 отм.");
    EXPECT_EQ(Brushes().size(), 2u);
}

// The face window lists every face of the selected brush; closed, the faces stay listed, and a Ctrl+click
// lists the brush beside them. A corner of the brush dragged in the vertex tool bends its sides, and Enter
// rebuilds its faces: the listed faces are the new faces of their places, so Delete takes the brush without
// reading a freed face, and undo brings back the map saved before each step.
TEST_F(MainWindowToolEditsUndo, FacesListedBesideABrushWhoseCornerEditRebuildsItsFacesAreItsNewOnes)
{
    TQteTextureApplication faceWindow(window.get());
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    Click(VIEW_XY, Vector(0, 40, 0));
    ClickButton("btTextureTool");
    ASSERT_TRUE(faceWindow.isVisible());
    QCoreApplication::processEvents();
    faceWindow.close();
    QCoreApplication::processEvents();
    // The window manager gives the keys back to the main window.
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(Document().m_Selection.count, 6u) << "the brush's faces";
    CtrlClick(Vector(0, 40, 0));
    ASSERT_EQ(Document().m_Selection.count, 7u);
    ASSERT_EQ(Document().m_Selection[6], Brushes()[0]);
    const std::string start = Saved();
    const size_t entries = HistoryEntries().size();

    ClickButton("btVertexTool");
    SlowDrag(Vector(64, 64, 0), Vector(80, 96, 0));
    Key(Qt::Key_Return);
    const std::string edited = Saved();
    ASSERT_NE(Difference(edited, start), "") << "the corner moved";
    EXPECT_EQ(HistoryEntries().size(), entries + 1) << "one step";
    const QTE_BrushObject* brush = Brushes()[0];
    for (QTE_SelectableObject* listed : Document().m_Selection)
    {
        if (listed->Classify() == SO_MAP_FACE)
            EXPECT_NE(std::find(brush->m_Faces.begin(), brush->m_Faces.end(), listed), brush->m_Faces.end())
                << "a listed face is a face of the brush as it stands";
    }

    Key(Qt::Key_Delete);
    EXPECT_EQ(Brushes().size(), 0u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), edited), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), start), "");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), edited), "");
}
