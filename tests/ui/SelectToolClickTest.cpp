// The select tool's left click in the top view of a new map at its first zoom, as a user makes it: the
// brush under the cursor is selected, and the box's handles take a click only while the box shows them.
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/SelectableObject.h"
#include "tests/ui/MapViewsInput.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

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
