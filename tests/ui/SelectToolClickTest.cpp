// The select tool's left click in the top view of a new map at its first zoom, as a user makes it: the
// brush under the cursor is selected, and the box's handles take a click only while the box shows them.
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/SelectableObject.h"
#include "tests/ui/MapViewsInput.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QImage>
#include <QListWidget>

#include <string>

namespace
{
class SelectToolClick : public MapViewsInput
{
protected:
    // A brush drawn with the brush tool and Enter around the world's origin.
    QTE_SelectableObject* BrushAtOrigin(TQteDocumentWindow* map)
    {
        DrawBrush(map, Vector(-64, -64, 0), Vector(64, 64, 0));
        for (QTE_SelectableObject* object : map->m_pDocument->m_Objects)
        {
            if (object->Classify() == SO_BRUSH)
                return object;
        }
        ADD_FAILURE() << "no brush was made";
        return nullptr;
    }

    // A brush drawn round the origin, the select tool chosen and the selection cleared with Esc.
    QTE_SelectableObject* BrushNotSelected(TQteDocumentWindow* map)
    {
        QTE_SelectableObject* brush = BrushAtOrigin(map);
        Choose("btSelectionTool");
        MoveTo(map, VIEW_XY, Vector(-64, -64, 0));
        Key(Qt::Key_Escape);
        return brush;
    }

    // A tap: the press and its release come together, before the view draws the frame that runs the
    // press's pick.
    void Tap(TQteDocumentWindow* map, const Vector& at)
    {
        MoveTo(map, VIEW_XY, at);
        Press();
        Release();
        Draw(map);
    }

    // The select tool clicked at the point, the view drawing no frame before the click's own; the frame
    // after it lays out the handles of a box shown there.
    void ClickWithSelectTool(TQteDocumentWindow* map, const Vector& at)
    {
        Choose("btSelectionTool");
        MoveTo(map, VIEW_XY, at);
        Click();
        map->m_pViewports[VIEW_XY]->Redraw();
    }
};

// What the XY view shows around the world's origin, 160 units each way: a brush of 128 units there and
// the grid, no caption or rulers.
QImage AroundTheOrigin(TQteDocumentWindow* map)
{
    QTE_Viewport& view = *map->m_pViewports[1];
    view.Redraw();
    Vector corner(-160.0f, 160.0f, 0.0f);
    view.WorldToScreen(corner);
    const int side = static_cast<int>(320.0f * view.m_fZoom);
    return map->m_pPanels[1]->grab().toImage().copy(static_cast<int>(corner.x), static_cast<int>(corner.y),
                                                    side, side);
}

bool OnlySelected(const TQteDocumentWindow* map, const QTE_SelectableObject* object)
{
    const QTE_Document& document = *map->m_pDocument;
    return document.m_Selection.count == 1 && document.m_Selection[0] == object && object->m_bSelected;
}
} // namespace

// Enter hid the box drawn for the brush; its handles, laid out around the brush during the drag, stayed
// shown until a frame of the hidden box.
TEST_F(SelectToolClick, AClickOnTheCentreOfABrushJustMadeSelectsIt)
{
    TQteDocumentWindow* map = NewMap();
    QTE_SelectableObject* brush = BrushAtOrigin(map);
    ASSERT_NE(brush, nullptr);
    ASSERT_FALSE(map->m_pDocument->m_pBoxGizmo->IsVisible());

    ClickWithSelectTool(map, Vector());
    EXPECT_TRUE(OnlySelected(map, brush));
    EXPECT_EQ(map->m_pDocument->m_pBoxGizmo->m_pActiveHandle, nullptr) << "a hidden box's handle was hit";
    EXPECT_TRUE(map->m_pDocument->m_pBoxGizmo->IsVisible()) << "the box shows around the selection";
}

TEST_F(SelectToolClick, TheCentreHandleShownAroundTheSelectionMovesTheBrush)
{
    TQteDocumentWindow* map = NewMap();
    QTE_SelectableObject* brush = BrushAtOrigin(map);
    ASSERT_NE(brush, nullptr);
    ClickWithSelectTool(map, Vector());
    ASSERT_TRUE(OnlySelected(map, brush));

    DragFrom(map, Vector(), Vector(64, 0, 0));
    Release();
    Draw(map);
    EXPECT_TRUE(OnlySelected(map, brush));
    const Vector centre = brush->BoundsCentre();
    EXPECT_FLOAT_EQ(centre.x, 64.0f);
    EXPECT_FLOAT_EQ(centre.y, 0.0f);
}

TEST_F(SelectToolClick, ATapOnEmptySpaceLeavesNoBoxAndTheOutlinesDrawn)
{
    TQteDocumentWindow* map = NewMap();
    QTE_SelectableObject* brush = BrushNotSelected(map);
    ASSERT_NE(brush, nullptr);
    const QImage before = AroundTheOrigin(map);
    QTE_BoxGizmo* box = map->m_pDocument->m_pBoxGizmo;

    for (const Vector& at : {Vector(192, 96, 0), Vector(-192, -96, 0)})
    {
        Tap(map, at);
        EXPECT_FALSE(box->IsVisible()) << "a box was left at " << at.x << " " << at.y;
        EXPECT_FALSE(box->m_bCreating);
        // The mouse moved on with no button held draws out nothing.
        MoveTo(map, VIEW_XY, at + Vector(64, -32, 0));
        Draw(map);
        EXPECT_FALSE(box->IsVisible());
        EXPECT_TRUE(AroundTheOrigin(map) == before) << "the brush's outline changed";
    }

    // A tap on the brush selects it, another on empty space clears the selection; no box is drawn out.
    Tap(map, Vector());
    EXPECT_TRUE(OnlySelected(map, brush));
    EXPECT_TRUE(box->IsVisible()) << "the box shows around the selection";
    EXPECT_FALSE(box->m_bCreating);
    Tap(map, Vector(192, 96, 0));
    EXPECT_EQ(map->m_pDocument->m_Selection.count, 0u);
    EXPECT_FALSE(brush->m_bSelected);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(AroundTheOrigin(map) == before);
}

// The history lists what a tap changed: a tap on empty space with nothing selected and no box adds no
// row; one that selects, or clears a selection, adds its row.
TEST_F(SelectToolClick, ATapThatChangesNoSelectionAddsNoHistoryRow)
{
    TQteDocumentWindow* map = NewMap();
    QTE_SelectableObject* brush = BrushNotSelected(map);
    ASSERT_NE(brush, nullptr);
    const int rows = window->lbHistoryActionList->count();
    Tap(map, Vector(192, 96, 0));
    Tap(map, Vector(-192, -96, 0));
    EXPECT_EQ(window->lbHistoryActionList->count(), rows);

    Tap(map, Vector());
    EXPECT_TRUE(OnlySelected(map, brush));
    EXPECT_EQ(window->lbHistoryActionList->count(), rows + 1);
    Tap(map, Vector(192, 96, 0));
    EXPECT_EQ(map->m_pDocument->m_Selection.count, 0u);
    EXPECT_EQ(window->lbHistoryActionList->count(), rows + 2);
    Tap(map, Vector(192, 96, 0));
    EXPECT_EQ(window->lbHistoryActionList->count(), rows + 2);
}

// A tap on the brush already selected, on its centre handle or elsewhere on it, changes nothing and adds
// no history row; the brush stays selected.
TEST_F(SelectToolClick, ATapOnTheSelectedBrushAddsNoHistoryRow)
{
    TQteDocumentWindow* map = NewMap();
    QTE_SelectableObject* brush = BrushNotSelected(map);
    ASSERT_NE(brush, nullptr);
    Tap(map, Vector());
    ASSERT_TRUE(OnlySelected(map, brush));
    const int rows = window->lbHistoryActionList->count();
    for (const Vector& at : {Vector(), Vector(40, 24, 0), Vector(-24, -40, 0), Vector()})
    {
        SCOPED_TRACE(std::to_string(at.x) + " " + std::to_string(at.y));
        Tap(map, at);
        EXPECT_TRUE(OnlySelected(map, brush));
        EXPECT_EQ(window->lbHistoryActionList->count(), rows);
    }
}

// A hidden object is never selected: undo and redo of the tap that selected a brush hidden since leave it
// unselected, and the box stays hidden.
TEST_F(SelectToolClick, UndoAndRedoOfATapNeverSelectAHiddenBrush)
{
    TQteDocumentWindow* map = NewMap();
    QTE_SelectableObject* brush = BrushNotSelected(map);
    ASSERT_NE(brush, nullptr);
    Tap(map, Vector());
    ASSERT_TRUE(OnlySelected(map, brush));
    Choose("btHideSelected");
    ASSERT_FALSE(brush->m_bVisible);
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_Y, Qt::Key_Z, Qt::Key_Y})
    {
        SCOPED_TRACE(key == Qt::Key_Z ? "undo" : "redo");
        Key(key, Qt::ControlModifier);
        EXPECT_FALSE(brush->m_bSelected);
        EXPECT_EQ(map->m_pDocument->m_Selection.count, 0u);
        EXPECT_FALSE(brush->m_bVisible);
    }
}
