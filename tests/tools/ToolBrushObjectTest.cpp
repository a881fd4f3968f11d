// The brush tool in the document window's views: boxes drawn out by presses picked in real frames,
// creation on Enter and on release, the keys, the middle-button pan and the create menu.
#include "tools/ToolBrushObject.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "tests/support/ToolKeys.h"
#include "tests/support/ValueScope.h"
#include "tests/tools/ToolWindow.h"

#include <QCursor>
#include <QImage>
#include <array>

namespace
{
// Pixels within the square of the radius around the point that differ between the two frames.
int ChangedNear(const QImage& before, const QImage& after, QPoint centre, int radius)
{
    int count = 0;
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
            count += before.valid(x, y) && before.pixel(x, y) != after.pixel(x, y);
    return count;
}

int Changed(const QImage& before, const QImage& after)
{
    return ChangedNear(before, after, QPoint(before.width() / 2, before.height() / 2),
                       std::max(before.width(), before.height()));
}

class BrushToolTest : public ToolWindowTest
{
protected:
    BrushToolTest()
    {
        tool = &brushTool;
        window.m_pActiveTool = &brushTool;
        // The 3D view looks level along +y at the middle of the map.
        View(VIEW_3D).m_Camera.SetPosition(Vector(8, -400, 24));
        View(VIEW_3D).m_Camera.SetAngles(Vector(90, 0, 0));
    }

    // What the pick pass finds under the world point of the XY view.
    QTE_SelectableObject* PickedAt(const Vector& world)
    {
        QTE_SelectableObject* picked = nullptr;
        const QPoint pixel = Pixel(VIEW_XY, world);
        MoveTo(VIEW_XY, world);
        document.QueuePick(&View(VIEW_XY), pixel.x(), pixel.y(),
                           [&picked](QTE_SelectableObject* object, int) { picked = object; });
        Frame(VIEW_XY);
        return picked;
    }

    QTE_SelectableObject* LastObject() const { return document.m_Objects[document.m_Objects.count - 1]; }

    AnsweringTool<QTE_ToolBrushObject> brushTool{&answer};
};
} // namespace

TEST_F(BrushToolTest, PressingOnAnEntityDoesNothingAndOnABrushStartsABoxAsOnEmptySpace)
{
    QTE_Entity* entity = document.CreatePointEntity("", Vector(-96, 0, 16));
    ASSERT_EQ(PickedAt(Vector(-96, 0, 0)), entity);
    EXPECT_TRUE(Press(0));
    Frame(VIEW_XY);
    EXPECT_FALSE(box.IsVisible());
    EXPECT_FALSE(box.m_bCreating);
    EXPECT_FALSE(Release(0));

    QTE_BrushObject* brush = AddBrush(Vector(32, -32, 0), Vector(96, 32, 64));
    struct Case
    {
        Vector press;
        Vector mins;
    };
    // Corners snapped to the grid of 16; the depth is the grid step below the XZ view's centre.
    const Case cases[] = {{Vector(34, 3, 0), Vector(32, 0, 16)}, {Vector(203, 99, 0), Vector(208, 96, 16)}};
    ASSERT_EQ(PickedAt(cases[0].press), brush);
    for (const Case& c : cases)
    {
        MoveTo(VIEW_XY, c.press);
        EXPECT_TRUE(Press(0));
        Frame(VIEW_XY);
        EXPECT_TRUE(box.IsVisible());
        EXPECT_TRUE(box.m_bCreating);
        EXPECT_EQ(box.m_iColorScheme, QTE_BoxGizmo::SCHEME_NEW_OBJECT);
        EXPECT_EQ(box.m_vMins, c.mins) << c.press.x;
        Release(0);
    }
}

TEST_F(BrushToolTest, ABoxDrawnInTheTopViewAndEnterAddOneBrushFillingItDrawnInEveryView)
{
    struct Case
    {
        int before;
        int after;
    };
    // A map saved before is changed by the brush; a new map stays new.
    for (const Case c : {Case{DOC_UNMODIFIED, DOC_MODIFIED}, Case{DOC_NEW, DOC_NEW}})
    {
        document.m_iModified = c.before;
        std::array<QImage, TQteDocumentWindow::VIEWPORT_COUNT> empty;
        for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
            empty[i] = Frame(i);
        const uint32_t objects = document.m_Objects.count;

        Drag(VIEW_XY, Vector(-37, -27, 0), Vector(45, 53, 0));
        EXPECT_TRUE(box.IsVisible());
        EXPECT_EQ(box.m_vMins, Vector(-32, -32, 16));
        EXPECT_EQ(box.m_vMaxs, Vector(48, 48, 32));
        EXPECT_EQ(document.m_Objects.count, objects) << "nothing is made on release";

        EXPECT_TRUE(Key(KEY_ENTER));
        ASSERT_EQ(document.m_Objects.count, objects + 1);
        QTE_SelectableObject* brush = LastObject();
        EXPECT_EQ(brush->Classify(), SO_BRUSH);
        EXPECT_EQ(brush->m_Bounds.mins, Vector(-32, -32, 16));
        EXPECT_EQ(brush->m_Bounds.maxs, Vector(48, 48, 32));
        EXPECT_FALSE(box.IsVisible());
        EXPECT_EQ(document.m_iModified, c.after);
        EXPECT_TRUE(prompts.boxes.empty());

        // The middle of the brush's low x (XY, XZ) or low y (YZ) side in each 2D view.
        const Vector edges[] = {Vector(), Vector(-32, 8, 0), Vector(-32, 0, 24), Vector(0, -32, 24)};
        for (int i = VIEW_XY; i <= VIEW_YZ; ++i)
            EXPECT_GT(ChangedNear(empty[i], Frame(i), Pixel(i, edges[i]), 1), 0) << i;
        EXPECT_GT(Changed(empty[VIEW_3D], Frame(VIEW_3D)), 100);
        document.RemoveObject(brush);
    }
}

TEST_F(BrushToolTest, EscHidesTheBoxAndEnterThenMakesNothing)
{
    Drag(VIEW_XY, Vector(-37, -27, 0), Vector(45, 53, 0));
    ASSERT_TRUE(box.IsVisible());
    const uint32_t objects = document.m_Objects.count;

    EXPECT_TRUE(Key(KEY_ESCAPE));
    EXPECT_FALSE(box.IsVisible());
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_EQ(document.m_Objects.count, objects);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(BrushToolTest, AutomaticCreationMakesTheBrushOnReleaseAndAPlainClickFindsTheBoxEmpty)
{
    ValueScope autoBrushes(EditorOptions.m_bAutoBrushes, true);
    const uint32_t objects = document.m_Objects.count;
    Panel(VIEW_XY).setCursor(Qt::SizeAllCursor);

    Drag(VIEW_XY, Vector(-37, -27, 0), Vector(45, 53, 0));
    ASSERT_EQ(document.m_Objects.count, objects + 1);
    EXPECT_EQ(LastObject()->m_Bounds.maxs, Vector(48, 48, 32));
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(Panel(VIEW_XY).cursor().shape(), Qt::ArrowCursor);

    // A pan ends without a new box: the box of the last brush is not filled again.
    MoveTo(VIEW_XY, Vector(100, 100, 0));
    Press(1);
    Frame(VIEW_XY);
    Release(1);
    EXPECT_EQ(document.m_Objects.count, objects + 1);
    EXPECT_TRUE(prompts.boxes.empty());

    Click(VIEW_XY, Vector(100, 100, 0));
    EXPECT_EQ(document.m_Objects.count, objects + 1);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Область пуста!");
}

// The brush made is a step of its own: undo takes it away and shows the box it filled, the next undo
// gives back the box before the drag; redo puts the brush back under its id.
TEST_F(BrushToolTest, UndoAfterCreationTakesTheBrushAwayAndTheNextGivesBackTheBox)
{
    box.m_vMins = Vector(160, 160, 0);
    box.m_vMaxs = Vector(224, 224, 64);
    box.Show();
    Drag(VIEW_XY, Vector(-37, -27, 0), Vector(45, 53, 0));
    const Vector drawnMins = box.m_vMins;
    const Vector drawnMaxs = box.m_vMaxs;
    ASSERT_TRUE(Key(KEY_ENTER));
    QTE_SelectableObject* brush = LastObject();
    const int32_t id = brush->m_iObjectId;
    const uint32_t objects = document.m_Objects.count;

    document.m_pHistory->Undo();
    EXPECT_EQ(document.m_Objects.count, objects - 1);
    EXPECT_EQ(document.FindObjectById(id), nullptr);
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(box.m_vMins, drawnMins);
    EXPECT_EQ(box.m_vMaxs, drawnMaxs);
    document.m_pHistory->Undo();
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(box.m_vMins, Vector(160, 160, 0));
    EXPECT_EQ(box.m_vMaxs, Vector(224, 224, 64));

    document.m_pHistory->Redo();
    document.m_pHistory->Redo();
    EXPECT_EQ(document.m_Objects.count, objects);
    ASSERT_NE(document.FindObjectById(id), nullptr);
    EXPECT_EQ(document.FindObjectById(id)->Classify(), SO_BRUSH);
    EXPECT_FALSE(box.IsVisible());
}

TEST_F(BrushToolTest, TheMiddleButtonPansInWorldUnitsAndTheRightButtonOpensTheCreateMenu)
{
    ValueScope sensitivity(EditorOptions.m_flMouseSensivity, 1.0f);
    QTE_Viewport& top = View(VIEW_XY);
    top.m_fZoom = 0.5f;
    const float panX = top.m_fPanX;
    const float panY = top.m_fPanY;
    MoveFromCentre(VIEW_XY, 0, 0);
    EXPECT_TRUE(Press(1));
    EXPECT_TRUE(top.m_bCursorCaptured);
    MoveFromCentre(VIEW_XY, 10, 0);
    Frame(VIEW_XY);
    EXPECT_FLOAT_EQ(top.m_fPanX, panX + 10.0f);
    EXPECT_FLOAT_EQ(top.m_fPanY, panY);
    Release(1);

    MoveFromCentre(VIEW_3D, 0, 0);
    EXPECT_FALSE(Press(1)) << "no pan in 3D";
    EXPECT_FALSE(View(VIEW_3D).m_bCursorCaptured);

    MoveFromCentre(VIEW_XY, 30, 20);
    EXPECT_FALSE(Press(2));
    ASSERT_EQ(window.createMenus.size(), 1u);
    EXPECT_EQ(window.createMenus[0], QPoint(cursor.x, cursor.y));
}

// A brush left marked would show as selected while Copy, Delete and the gizmo pass it by.
TEST_F(BrushToolTest, BrushesSelectedBeforeTheBoxLeaveTheSelectionAndLoseTheirMark)
{
    QTE_BrushObject* brush = AddBrush(Vector(160, 160, 0), Vector(224, 224, 64));
    brush->m_bSelected = true;
    document.m_Selection.push_back(brush);

    MoveTo(VIEW_XY, Vector(-37, -27, 0));
    Press(0);
    Frame(VIEW_XY);
    EXPECT_EQ(document.m_Selection.count, 0u);
    EXPECT_FALSE(brush->m_bSelected);
    Release(0);
}
