// Ctrl+Z and Ctrl+Y in the main window over a map edited with the mouse, keys and menu items: every
// recorded edit comes back exactly as it was and goes again, and the history list shows the steps.
#include "core/EditorOptions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "tests/support/ValueScope.h"
#include "tests/ui/MapInMainWindow.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QteTerrainEditor.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
class MainWindowUndo : public MapInMainWindow
{
protected:
    // Every brush of the map by id: its box and its planes.
    std::vector<std::string> MapState() const
    {
        std::vector<std::string> state;
        for (const QTE_BrushObject* brush : Brushes())
        {
            char text[160];
            snprintf(text, sizeof(text), "%d: %g %g %g .. %g %g %g", brush->m_iObjectId,
                     brush->m_Bounds.mins.x, brush->m_Bounds.mins.y, brush->m_Bounds.mins.z,
                     brush->m_Bounds.maxs.x, brush->m_Bounds.maxs.y, brush->m_Bounds.maxs.z);
            std::string line = text;
            for (const QTE_MapFace* face : brush->m_Faces)
            {
                const Plane& p = face->m_Plane;
                snprintf(text, sizeof(text), " (%.3f %.3f %.3f %.2f)", p.normal.x, p.normal.y, p.normal.z,
                         p.dist);
                line += text;
            }
            state.push_back(line);
        }
        std::sort(state.begin(), state.end());
        return state;
    }

    // Terrain over (32, -96)-(96, -32) drawn with the terrain tool and made with Enter.
    void DrawTerrain()
    {
        ValueScope<int> resolution(EditorOptions.m_iDefTerrainBrushResoulution, 4);
        // The terrain tool gives the new terrain the resolution the terrain editor window shows.
        new TQteTerrainEditor(window.get());
        ClickButton("btTerrainTool");
        Drag(VIEW_XY, Vector(32, -96, 0), Vector(96, -32, 0));
        QApplication::setActiveWindow(window.get());
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    }
};
} // namespace

TEST_F(MainWindowUndo, CtrlZTakesBackEachRecordedEditExactlyAndCtrlYDoesItAgain)
{
    const struct
    {
        const char* edit;
        const char* entry;
        std::function<void()> steps;
    } edits[] = {
        {"move with the centre handle", "Трансформация браша",
         [this] { Drag(VIEW_XY, Vector(32, 32, 0), Vector(96, 80, 0)); }},
        {"resize with the left handle", "Трансформация браша",
         [this] { Drag(VIEW_XY, Vector(-8, 32, 0), Vector(-64, 32, 0)); }},
        {"delete", "Удаление браша", [this] { Key(Qt::Key_Delete); }},
        {"flip", "Трансформация браша", [this] { Trigger("miFlipHorWorld"); }},
        {"clip", "Разрезание",
         [this]
         {
             ClickButton("btClipTool");
             Drag(VIEW_XY, Vector(16, -96, 0), Vector(48, 96, 0));
             Key(Qt::Key_Return);
         }},
    };
    for (const auto& edit : edits)
    {
        SCOPED_TRACE(edit.edit);
        for (QTE_BrushObject* brush : Brushes())
            Document().RemoveObject(brush);
        QTE_BrushObject* brush = DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
        ASSERT_NE(brush, nullptr);
        DrawBrush(Vector(128, 0, 0), Vector(192, 32, 0));
        Click(VIEW_XY, Vector(0, 40, 0));
        ASSERT_EQ(Document().m_Selection.count, 1u);
        ASSERT_EQ(Document().m_Selection[0], brush);
        const std::vector<std::string> before = MapState();

        edit.steps();
        const std::vector<std::string> after = MapState();
        ASSERT_NE(after, before) << "the edit changed the map";
        const std::vector<std::string> entries = HistoryEntries();
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries[entries.size() - 2], edit.entry);
        EXPECT_EQ(entries.back(), "------------");
        EXPECT_EQ(HistoryPanel(1), "0 отм.");
        const std::string done = HistoryPanel(0);

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(MapState(), before) << "undone";
        EXPECT_EQ(HistoryEntries().back(), edit.entry) << "the undone step waits below the line";
        EXPECT_EQ(HistoryPanel(1), "1 отм.");
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(MapState(), after) << "redone";
        EXPECT_EQ(HistoryPanel(0), done);
        EXPECT_EQ(HistoryPanel(1), "0 отм.");
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(MapState(), before) << "undone again";
        ClickButton("btSelectionTool");
    }
}

TEST_F(MainWindowUndo, AMovedPointEntityGoesBackWithCtrlZAndMovesAgainWithCtrlY)
{
    QTE_Entity* entity = Document().CreatePointEntity("", Vector(-64, 0, -8));
    ASSERT_NE(entity, nullptr);
    Click(VIEW_XY, Vector(-64, 0, 0));
    ASSERT_EQ(Document().m_Selection.count, 1u);
    ASSERT_EQ(Document().m_Selection[0], entity);
    const BBox before = entity->m_Bounds;
    const Vector originBefore = entity->RenderOrigin();

    // The centre handle of the box around the entity, dragged two grid steps right and one up.
    Drag(VIEW_XY, Vector(-64, 0, 0), Vector(-32, 16, 0));
    const BBox after = entity->m_Bounds;
    ASSERT_EQ(after.mins, before.mins + Vector(32, 16, 0));
    EXPECT_EQ(HistoryEntries()[HistoryEntries().size() - 2], "Трансформация сущности");

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(entity->m_Bounds.mins, before.mins);
    EXPECT_EQ(entity->m_Bounds.maxs, before.maxs);
    EXPECT_EQ(entity->RenderOrigin(), originBefore);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(entity->m_Bounds.mins, after.mins);
    EXPECT_EQ(entity->m_Bounds.maxs, after.maxs);
    EXPECT_EQ(entity->RenderOrigin(), originBefore + Vector(32, 16, 0));
}

// The same drag with the entity's properties window open on it. The window writes the keys it shows
// back into the entity when the drag ends; it wrote the origin the entity had when it was shown, which put
// the entity back where it was while the history held the move, so the saved map kept the old place and
// Ctrl+Y moved the entity.
TEST_F(MainWindowUndo, APointEntityDraggedWhileItsPropertiesShowStaysWhereItIsDragged)
{
    TQteObjectPropsWnd properties(window.get());
    QTE_Entity* entity = Document().CreatePointEntity("", Vector(-64, 0, -8));
    ASSERT_NE(entity, nullptr);
    Saved();
    ASSERT_GE(entity->FindKey("origin"), 0) << "saving gives the entity its origin key";
    Click(VIEW_XY, Vector(-64, 0, 0));
    Trigger("miObjectProps");
    ASSERT_TRUE(properties.isVisible());
    const BBox before = entity->m_Bounds;
    const std::string start = Saved();

    Drag(VIEW_XY, Vector(-64, 0, 0), Vector(-32, 16, 0));
    EXPECT_EQ(entity->m_Bounds.mins, before.mins + Vector(32, 16, 0));
    const std::string moved = Saved();
    const Vector place = (before.mins + before.maxs) * 0.5f + Vector(32, 16, 0);
    char origin[96];
    std::snprintf(origin, sizeof(origin), "%f %f %f", place.x, place.y, place.z);
    EXPECT_NE(moved.find(origin), std::string::npos) << "the saved origin " << origin;
    // Правка > Отменить and Повторить: the keys go to the properties window, which has the focus.
    Trigger("miUndo");
    EXPECT_EQ(Difference(Saved(), start), "");
    Trigger("miRedo");
    EXPECT_EQ(Difference(Saved(), moved), "");

    // Another click on it, and closing the window, write the keys back again: the entity stays.
    Click(VIEW_XY, Vector(-32, 16, 0));
    properties.close();
    EXPECT_EQ(entity->m_Bounds.mins, before.mins + Vector(32, 16, 0));
    EXPECT_EQ(Difference(Saved(), moved), "");
}

// Terrain drawn with the terrain tool, alone or with a brush, moved with the box's centre handle or
// resized with its left handle: one history step, whose undo gives back the map saved before and whose
// redo the map saved after, byte for byte.
TEST_F(MainWindowUndo, ATerrainMovedOrResizedWithTheBoxComesBackExactly)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    DrawTerrain();
    ASSERT_EQ(Document().m_TerrainBrushes.count, 1u);
    const Vector terrain(32, -64, 0);
    const Vector brush(0, 40, 0);

    const struct
    {
        const char* edit;
        bool withBrush;
        Vector from;
        Vector to;
    } edits[] = {
        {"the terrain resized", false, Vector(24, -64, 0), Vector(-24, -64, 0)},
        {"the terrain moved", false, Vector(64, -64, 0), Vector(96, -32, 0)},
        {"the terrain and a brush moved", true, Vector(48, -16, 0), Vector(80, -48, 0)},
        {"the terrain and a brush resized", true, Vector(-8, -16, 0), Vector(-56, -16, 0)},
    };
    for (const auto& edit : edits)
    {
        SCOPED_TRACE(edit.edit);
        // Escape drops the selection the previous case left, so the clicks choose afresh.
        Key(Qt::Key_Escape);
        Frame(VIEW_XY);
        Click(VIEW_XY, terrain);
        if (edit.withBrush)
            CtrlClick(brush);
        // The box's handles are laid out by the frame drawn after the selection.
        Frame(VIEW_XY);
        ASSERT_EQ(Document().m_Selection.count, edit.withBrush ? 2u : 1u);
        const std::string before = Saved();
        const size_t entries = HistoryEntries().size();

        Drag(VIEW_XY, edit.from, edit.to);
        const std::string after = Saved();
        ASSERT_NE(Difference(after, before), "") << "the drag changed the map";
        ASSERT_EQ(HistoryEntries().size(), entries + 1) << "one step";
        // The terrain, selected first, names the step.
        EXPECT_EQ(HistoryEntries()[entries - 1], "Трансформация ландшафта");

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Difference(Saved(), before), "") << "undone";
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Difference(Saved(), after), "") << "redone";
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Difference(Saved(), before), "") << "undone again";
    }
}

// Undo, redo and undo again of a move of terrain leave it selected in its box: the next drag of the box's
// centre handle moves it again, without Esc and a new click.
TEST_F(MainWindowUndo, TerrainMovedUndoneRedoneAndUndoneMovesAgainWithTheNextDrag)
{
    DrawTerrain();
    ASSERT_EQ(Document().m_TerrainBrushes.count, 1u);
    Click(VIEW_XY, Vector(32, -64, 0));
    Frame(VIEW_XY);
    ASSERT_EQ(Document().m_Selection.count, 1u);
    const std::string start = Saved();

    Drag(VIEW_XY, Vector(64, -64, 0), Vector(96, -32, 0));
    ASSERT_NE(Difference(Saved(), start), "") << "the first drag moved the terrain";
    // The views draw after each key, as they do for a user.
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_Y, Qt::Key_Z})
    {
        Key(key, Qt::ControlModifier);
        Frame(VIEW_XY);
    }
    ASSERT_EQ(Difference(Saved(), start), "") << "undone";
    const size_t entries = HistoryEntries().size();

    Drag(VIEW_XY, Vector(64, -64, 0), Vector(32, -96, 0));
    EXPECT_NE(Difference(Saved(), start), "") << "the second drag moved the terrain";
    EXPECT_EQ(Document().m_Selection.count, 1u) << "the terrain stays selected";
    EXPECT_EQ(Document().m_TerrainBrushes[0]->m_Bounds.mins.x, 0.0f);
    EXPECT_EQ(HistoryEntries().size(), entries) << "the move replaces the undone step below the line";
}
