// The box gizmo in the document window's views: drawing out a box, dragging its handles, the clicks
// that pick handles and the frame, and what the frames show. The cursor is scripted and the box's
// operations are called as the tools call them.
#include "tests/views_panel/ViewWindow.h"

#include "brgui/HostBinding.h"
#include "core/ConsoleOutput.h"
#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/KeyStates.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CommonBrushObjects.h"
#include "document/Document.h"
#include "document/EditorHandles.h"
#include "document/HistoryTracker.h"
#include "document/ObjectAction.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/XfntBuilder.h"
#include "views/Tool.h"

#include <QCursor>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace
{
// What the parent sees of QTE_FatalError's exit code 666.
constexpr int FATAL_STATUS = 154;

// The faces' texture record; it outlives every test's document.
qte_texture_s g_wallTexture{};

// A tool that only reports ID 5. Set as the window's active tool, it makes a box drag leave the
// brushes alone, as the test below checks.
struct VertexToolStandIn : QTE_Tool
{
    int GetID() override { return 5; }
};

// Up to 2 off per channel still matches, so (253, 130, 0) counts as (255, 128, 0).
bool Near(QRgb pixel, int r, int g, int b)
{
    return std::abs(qRed(pixel) - r) <= 2 && std::abs(qGreen(pixel) - g) <= 2 &&
           std::abs(qBlue(pixel) - b) <= 2;
}

// Pixels of the colour within the square of the radius around the point.
int CountNear(const QImage& image, QPoint centre, int radius, int r, int g, int b)
{
    // The square has side 2 × radius + 1: 81 pixels for radius 4 and the single centre pixel for
    // radius 0. Pixels outside the image are skipped, not counted.
    int count = 0;
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
            count += image.valid(x, y) && Near(image.pixel(x, y), r, g, b);
    return count;
}

// The angle of the direction from the point to the centre, as the rotation measures it.
float AngleTowards(const Vector& centre, const Vector& point)
{
    // Degrees of atan2 of the offset from point to centre. For the rotate handle at (−72, 16)
    // about the origin, atan2(−16, 72) ≈ −12.5°.
    return std::atan2(centre.y - point.y, centre.x - point.x) * 180.0f / std::numbers::pi_v<float>;
}

// The XY view at zoom 1 with the world origin on its centre pixel, grid 16, and the XZ view showing
// z = 75 at its centre. No grid lines are drawn.
class BoxGizmoFrames : public ViewWindowTest
{
protected:
    // At zoom 1, pan (−320, 240) puts world (x, y) at pixel (x + 320, 240 − y), so the origin
    // lands on (320, 240). In the XZ view, pan y 315 puts z 75 on pixel row 240.
    BoxGizmoFrames()
    {
        EditorOptions.GridOptions.m_bShowIn2D = false;
        window.m_iGridStep = 16;
        Top().m_fZoom = 1.0f;
        Top().m_fPanX = -320.0f;
        Top().m_fPanY = 240.0f;
        View(2).m_fZoom = 1.0f;
        View(2).m_fPanY = 315.0f;
        // Brushes made here take the document's current texture.
        document.m_pCurrentTexture->m_pTexture = &g_wallTexture;
    }

    QTE_Viewport& Top() { return View(1); }
    // The XY view's pixel of a world point (x, y).
    QPoint Pixel(const Vector& world)
    {
        // z is dropped and the pixel is rounded to the nearest integer: world (−8, 32) gives (312,
        // 208).
        Vector point(world.x, world.y, 0.0f);
        Top().WorldToScreen(point);
        return QPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
    }
    // The world point (x, y) of an XY view pixel.
    Vector World(QPoint pixel)
    {
        Vector point(static_cast<float>(pixel.x()), static_cast<float>(pixel.y()), 0.0f);
        Top().ScreenToWorld(point);
        return point;
    }
    // The scripted cursor goes on pane 1, the XY view that Top returns.
    void MoveTo(const Vector& world)
    {
        const QPoint pixel = Pixel(world);
        PutCursor(1, pixel.x(), pixel.y());
    }
    // A left click in the XY view as the select tool makes it: a pick run by the next frame.
    QTE_SelectableObject* Click(const Vector& world)
    {
        // The cursor is placed on the pick's pixel before the frame. The callback writes into the
        // local picked, which stays null when nothing is hit, and Frame(1) draws the XY view and
        // runs the queued pick.
        MoveTo(world);
        QTE_SelectableObject* picked = nullptr;
        const QPoint pixel = Pixel(world);
        document.QueuePick(&Top(), pixel.x(), pixel.y(),
                           [&picked](QTE_SelectableObject* object, int) { picked = object; });
        Frame(1);
        return picked;
    }
    // The button release of the document window.
    void Release() { document.DeselectGizmoHandles(); }

    // The box is set first because QTE_CreateBoxBrush builds the brush from its extents. After the
    // brush joins the selection, the box is refitted to the whole selection, so a second call
    // makes it span both brushes.
    QTE_BrushObject* SelectedBrush(const Vector& mins, const Vector& maxs)
    {
        box.m_vMins = mins;
        box.m_vMaxs = maxs;
        QTE_BrushObject* brush = QTE_CreateBoxBrush(&box);
        document.AddObject(brush);
        brush->m_bSelected = true;
        document.m_Selection.push_back(brush);
        box.FitToSelection();
        box.Show();
        return brush;
    }
    // Shows a box without creating or selecting anything.
    void ShowBox(const Vector& mins, const Vector& maxs)
    {
        box.m_vMins = mins;
        box.m_vMaxs = maxs;
        box.Show();
    }
    size_t UndoCount() const { return document.m_pHistory->m_UndoList.size(); }

    // These reference the window the base fixture owns, which is already built when they are
    // initialised.
    QTE_Document& document = *window.m_pDocument;
    QTE_BoxGizmo& box = *window.m_pDocument->m_pBoxGizmo;
};
} // namespace

// The cursor at (37, 21) snaps to the grid of 16 as (32, 16), and (101, −45) snaps as (96, −48).
// The depth comes from the XZ view. Creation ends as one undo step whose undo restores the box
// shown before.
TEST_F(BoxGizmoFrames, NewBoxSnapsItsCornersTakesItsDepthFromTheOtherViewsAndIsOneUndoStep)
{
    ShowBox(Vector(1, 2, 3), Vector(4, 5, 6));
    // Counted after ShowBox, so only the creation's record adds to it.
    const size_t actions = UndoCount();

    MoveTo(Vector(37, 21, 0));
    box.BeginCreate(&Top());
    // The XZ view shows z = 75 at its centre: 80 on the grid of 16, and the box is one step deep.
    EXPECT_EQ(box.m_vMins, Vector(32, 16, 64));
    EXPECT_EQ(box.m_vMaxs.z, 80.0f);
    EXPECT_TRUE(box.m_bCreating);
    EXPECT_TRUE(box.IsVisible());
    EXPECT_TRUE(document.m_pClickFrame->m_bVisible);

    MoveTo(Vector(101, -45, 0));
    box.UpdateCreate(&Top());
    EXPECT_EQ(box.m_vMaxs, Vector(96, -48, 80));

    box.EndDrag(&Top());
    EXPECT_EQ(box.m_vMins, Vector(32, -48, 64)) << "the corners are put in order";
    EXPECT_EQ(box.m_vMaxs, Vector(96, 16, 80));
    EXPECT_TRUE(box.IsVisible());
    EXPECT_FALSE(box.m_bCreating);
    EXPECT_FALSE(box.m_bDragging);
    ASSERT_EQ(UndoCount(), actions + 1);
    EXPECT_STREQ(document.m_pHistory->m_UndoList.back()->Name(), "Выделение");

    document.m_pHistory->Undo();
    EXPECT_EQ(box.m_vMins, Vector(1, 2, 3));
    EXPECT_EQ(box.m_vMaxs, Vector(4, 5, 6));
    document.m_pHistory->Redo();
    EXPECT_EQ(box.m_vMaxs, Vector(96, 16, 80));
}

// A creation with no movement hides the box and the click frame, yet still records a step. Undoing
// it brings back the earlier box and its visibility.
TEST_F(BoxGizmoFrames, AClickWithoutMovingHidesTheNewBoxButIsStillOneUndoStep)
{
    ShowBox(Vector(0, 0, 0), Vector(64, 64, 64));
    const size_t actions = UndoCount();
    MoveTo(Vector(40, 40, 0));
    box.BeginCreate(&Top());
    box.EndDrag(&Top());

    EXPECT_FALSE(box.IsVisible());
    EXPECT_FALSE(document.m_pClickFrame->m_bVisible);
    ASSERT_EQ(UndoCount(), actions + 1);
    document.m_pHistory->Undo();
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(box.m_vMins, Vector(0, 0, 0));
    EXPECT_EQ(box.m_vMaxs, Vector(64, 64, 64));
}

// Two brushes fill 0..64 on x, and the box fits both. The click at (−8, 32) picks handle 1, the
// left middle one, 8 units outside the box at zoom 1. Dragged to x 200, the left edge stops at 63,
// one unit short of the right edge at 64, and both brushes are squeezed into that range. The drag
// leaves two undo records sharing one group id, and one Undo takes both back.
TEST_F(BoxGizmoFrames, LeftEdgeDraggedPastTheRightStopsOneUnitWideAndTheBrushesFollowAsOneUndoStep)
{
    QTE_BrushObject* left = SelectedBrush(Vector(0, 0, 0), Vector(32, 64, 64));
    QTE_BrushObject* right = SelectedBrush(Vector(32, 0, 0), Vector(64, 64, 64));
    box.FitToSelection();
    // Cleared so that only the drag can mark the document modified.
    document.m_iModified = DOC_UNMODIFIED;
    const size_t actions = UndoCount();

    ASSERT_EQ(Click(Vector(-8, 32, 0)), box.m_Handles[1]);
    EXPECT_EQ(box.m_pActiveHandle, box.m_Handles[1]);
    EXPECT_TRUE(box.m_Handles[1]->m_bPressed);
    MoveTo(Vector(200, 32, 0));
    Frame(1);
    EXPECT_EQ(box.m_vMins.x, 63.0f);
    EXPECT_EQ(box.m_vMaxs.x, 64.0f);
    EXPECT_EQ(right->m_Bounds.maxs.x, 64.0f);
    EXPECT_LT(right->m_Bounds.mins.x, 64.0f);
    EXPECT_GE(left->m_Bounds.mins.x, 63.0f);
    EXPECT_EQ(document.m_iModified, DOC_MODIFIED);

    Release();
    EXPECT_EQ(box.m_pActiveHandle, nullptr);
    EXPECT_FALSE(box.m_Handles[1]->m_bPressed);
    EXPECT_EQ(box.m_pDragViewport, nullptr);
    const std::vector<QTE_ObjectAction*>& undo = document.m_pHistory->m_UndoList;
    ASSERT_EQ(undo.size(), actions + 2);
    EXPECT_EQ(undo[actions]->m_iGroupId, undo[actions + 1]->m_iGroupId);
    document.m_pHistory->Undo();
    EXPECT_EQ(left->m_Bounds.mins, Vector(0, 0, 0));
    EXPECT_EQ(right->m_Bounds.mins, Vector(32, 0, 0));
    EXPECT_EQ(UndoCount(), actions);
}

// Handle 4, the centre, moves the whole 64-unit box. With pan (−320.25, 240.25), pixel (277, 213)
// is world (−43.25, 27.25). The centre snaps to half the grid: −43.25/8 ≈ −5.4 rounds to −5,
// giving −40 on grid 16, and it snaps to −43 on grid 1. z keeps 0 to 64.
TEST_F(BoxGizmoFrames, MoveHandlePutsTheCentreOnHalfTheGrid)
{
    struct Case
    {
        int grid;
        Vector centre;
    };
    // The cursor stands at (-43.25, 27.25): halves of 16 give (-40, 24), the grid of 1 gives (-43, 27).
    for (const Case& c : {Case{16, Vector(-40, 24, 0)}, Case{1, Vector(-43, 27, 0)}})
    {
        window.m_iGridStep = c.grid;
        Top().m_fPanX = -320.25f;
        Top().m_fPanY = 240.25f;
        ShowBox(Vector(0, 0, 0), Vector(64, 64, 64));
        ASSERT_EQ(Click(Vector(32, 32, 0)), box.m_Handles[4]) << c.grid;
        PutCursor(1, 277, 213);
        Frame(1);
        EXPECT_EQ(box.m_vMins, Vector(c.centre.x - 32, c.centre.y - 32, 0)) << c.grid;
        EXPECT_EQ(box.m_vMaxs, Vector(c.centre.x + 32, c.centre.y + 32, 64)) << c.grid;
        // Released so the next case starts with no active handle.
        Release();
    }
}

// A drag viewport is set with no active handle. The frame logs the message and leaves box and
// brush as they were, and the viewport is cleared again afterwards.
TEST_F(BoxGizmoFrames, ADragWithoutAKnownHandleIsLoggedAndChangesNothing)
{
    QTE_BrushObject* brush = SelectedBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    ConsoleLines console;
    box.m_pDragViewport = &Top();
    MoveTo(Vector(200, 100, 0));
    Frame(1);
    EXPECT_TRUE(console.Contains("Dev Fail(): неизвестный хендл гизмо!"));
    EXPECT_EQ(box.m_vMaxs, Vector(64, 64, 64));
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(64, 64, 64));
    box.m_pDragViewport = nullptr;
}

// Handle 7, the right middle one, sits at (72, 32) for the box 0..64. With this tool, the drag
// takes the box's right edge to the cursor's x of 128 while the brush keeps 64. A click inside
// then sets resize mode from rotate and from resize alike, instead of toggling.
TEST_F(BoxGizmoFrames, UnderTheVertexToolTheBoxMovesAloneAndAClickInsideReturnsToResize)
{
    VertexToolStandIn vertexTool;
    window.m_pActiveTool = &vertexTool;
    QTE_BrushObject* brush = SelectedBrush(Vector(0, 0, 0), Vector(64, 64, 64));

    ASSERT_EQ(Click(Vector(72, 32, 0)), box.m_Handles[7]);
    MoveTo(Vector(128, 32, 0));
    Frame(1);
    Release();
    EXPECT_EQ(box.m_vMaxs.x, 128.0f);
    EXPECT_EQ(brush->m_Bounds.maxs.x, 64.0f);

    for (int mode : {QTE_BoxGizmo::MODE_ROTATE, QTE_BoxGizmo::MODE_RESIZE})
    {
        box.m_iMode = mode;
        EXPECT_EQ(Click(Vector(20, 20, 0)), document.m_pClickFrame);
        EXPECT_EQ(box.m_iMode, QTE_BoxGizmo::MODE_RESIZE) << mode;
    }
    // Cleared before vertexTool, a local, is destroyed, so the window keeps no pointer to it.
    window.m_pActiveTool = nullptr;
}

// The press is in pane 1. While the cursor is over pane 2, frames of either pane leave the box
// unchanged. Once the cursor is back over pane 1, the next frames carry the edge to 128.
TEST_F(BoxGizmoFrames, ADragPressedInOneViewWaitsWhileTheCursorIsOverAnother)
{
    ShowBox(Vector(0, 0, 0), Vector(64, 64, 64));
    ASSERT_EQ(Click(Vector(72, 32, 0)), box.m_Handles[7]);
    PutCursor(2, 600, 20);
    Frame(1);
    Frame(2);
    EXPECT_EQ(box.m_vMaxs, Vector(64, 64, 64));

    MoveTo(Vector(128, 32, 0));
    Frame(2);
    Frame(1);
    EXPECT_EQ(box.m_vMaxs, Vector(128, 64, 64));
    Release();
}

namespace
{
// Rotation of a long brush about the centre of the XY view, dragged from the top-left rotate handle at
// (-72, 16) round the centre, far outside the view so that pixels are fine enough.
class BoxGizmoRotation : public BoxGizmoFrames
{
protected:
    // The brush is 128 × 16 × 16, centred on the origin in x and y. The box fits it, so the
    // top-left rotate handle sits 8 units outside its corner, at (−72, 16).
    BoxGizmoRotation()
    {
        brush = SelectedBrush(Vector(-64, -8, 0), Vector(64, 8, 16));
        box.m_iMode = QTE_BoxGizmo::MODE_ROTATE;
    }

    // Presses the handle (the first rotation step), then moves the cursor in steps of the angle,
    // one frame each; the angles the box holds after each frame.
    std::vector<float> Drag(float stepDegrees, int steps, float radius)
    {
        // The press records the first angle. The start angle is the handle's direction from the
        // origin, about 167.5°, and each step moves the cursor a further stepDegrees along the
        // circle of the given radius.
        std::vector<float> angles;
        EXPECT_EQ(Click(handle), box.m_Handles[0]);
        angles.push_back(box.m_vAngles.z);
        const float start = std::atan2(handle.y, handle.x);
        for (int i = 1; i <= steps; ++i)
        {
            const float angle =
                start + static_cast<float>(i) * stepDegrees * std::numbers::pi_v<float> / 180.0f;
            // At radius 2000, half a pixel of rounding shifts the angle by about 0.5/2000 rad ≈
            // 0.014°, inside the 0.05° tolerance.
            last = Pixel(Vector(std::cos(angle) * radius, std::sin(angle) * radius, 0));
            PutCursor(1, last.x(), last.y());
            Frame(1);
            angles.push_back(box.m_vAngles.z);
        }
        Release();
        return angles;
    }

    const Vector handle{-72, 16, 0};
    QTE_BrushObject* brush = nullptr;
    QPoint last;
};
} // namespace

// The first angle is the press direction, about −12.5°, and each of the ten frames adds 3°, 30° in
// all.
TEST_F(BoxGizmoRotation, StepsAddUpToTheAngleSweptAfterTheFirstAboutTheDepthAxis)
{
    const std::vector<float> angles = Drag(3.0f, 10, 2000.0f);
    EXPECT_NEAR(angles[0], AngleTowards(Vector(), handle), 1e-4f);
    for (size_t i = 1; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i] - angles[i - 1], 3.0f, 0.05f) << i;

    // The brush turned by the angle swept from the handle to the last cursor point, about z.
    const float turned =
        (AngleTowards(Vector(), World(last)) - angles[0]) * std::numbers::pi_v<float> / 180.0f;
    // The turned brush's bounds are the rotated half extents. At 30°, x is 64·0.866 + 8·0.5 ≈ 59.4
    // and y is 64·0.5 + 8·0.866 ≈ 38.9.
    const float halfX = 64.0f * std::cos(turned) + 8.0f * std::sin(turned);
    const float halfY = 64.0f * std::sin(turned) + 8.0f * std::cos(turned);
    EXPECT_NEAR(brush->m_Bounds.maxs.x, halfX, 0.01f);
    EXPECT_NEAR(brush->m_Bounds.maxs.y, halfY, 0.01f);
    EXPECT_NEAR(brush->m_Bounds.mins.z, 0.0f, 1e-4f);
    EXPECT_NEAR(brush->m_Bounds.maxs.z, 16.0f, 1e-4f);
    EXPECT_EQ(box.m_vAngles.x, 0.0f);
    EXPECT_EQ(box.m_vAngles.y, 0.0f);
    // The box was refitted to the turned brush.
    EXPECT_EQ(box.m_vMins, brush->m_Bounds.mins);
    EXPECT_EQ(box.m_vMaxs, brush->m_Bounds.maxs);
}

// With Shift held, every angle, the press included, is a whole multiple of 5, and a 30° sweep
// passes at least six such values.
TEST_F(BoxGizmoRotation, ShiftTurnsInStepsOfFiveDegrees)
{
    window.keysDown.insert(VK_SHIFT);
    const std::vector<float> angles = Drag(3.0f, 10, 2000.0f);
    std::set<float> distinct;
    for (float angle : angles)
    {
        EXPECT_EQ(std::fmod(angle, 5.0f), 0.0f) << angle;
        distinct.insert(angle);
    }
    EXPECT_GE(distinct.size(), 6u);
    const float turned = (angles.back() - angles.front()) * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(brush->m_Bounds.maxs.x, 64.0f * std::cos(turned) + 8.0f * std::sin(turned), 0.01f);
}

// Forty steps of 0.05° add up to 2° in the box's angle, yet the brush and the box's extents stay
// as they were. At radius 4000, half a pixel is about 0.007°, finer than a step.
TEST_F(BoxGizmoRotation, AVerySlowDragTurnsNothing)
{
    const BBox before = brush->m_Bounds;
    const std::vector<float> angles = Drag(0.05f, 40, 4000.0f);
    EXPECT_NEAR(angles.back() - angles.front(), 2.0f, 0.05f) << "the angle followed the cursor";
    EXPECT_EQ(brush->m_Bounds.mins, before.mins);
    EXPECT_EQ(brush->m_Bounds.maxs, before.maxs);
    EXPECT_EQ(box.m_vMins, before.mins);
}

// The centre handle lies over the brush. The pick returns the handle and sets the XY view as the
// drag viewport.
TEST_F(BoxGizmoFrames, AHandleWinsOverTheBrushBeneathIt)
{
    SelectedBrush(Vector(-64, -64, 0), Vector(64, 64, 64));
    EXPECT_EQ(Click(Vector(0, 0, 0)), box.m_Handles[4]);
    EXPECT_EQ(box.m_pDragViewport, &Top());
    Release();
}

// Inside the box, away from the handles, each click hits the click frame and toggles between
// resize and rotate. Shear mode lays all nine handles out as resize does, with handle 8 at the
// bottom-right (72, −72), and a click from it goes to resize.
TEST_F(BoxGizmoFrames, AClickInsideTheBoxHitsTheFrameAndTogglesTheMode)
{
    SelectedBrush(Vector(-64, -64, 0), Vector(64, 64, 64));
    for (int expected : {QTE_BoxGizmo::MODE_ROTATE, QTE_BoxGizmo::MODE_RESIZE})
    {
        EXPECT_EQ(Click(Vector(20, 30, 0)), document.m_pClickFrame);
        EXPECT_EQ(box.m_iMode, expected);
    }
    // The mode the main window's menu may store is laid out as resize mode; a click leaves it.
    box.m_iMode = QTE_BoxGizmo::MODE_SHEAR;
    box.RelocateHandles(&Top());
    for (QTE_GizmoHandle* handle : box.m_Handles)
        EXPECT_TRUE(handle->m_bVisible) << handle->m_iIndex;
    EXPECT_EQ(box.m_Handles[8]->m_vPosition, Vector(72, -72, 0));
    EXPECT_EQ(Click(Vector(20, 30, 0)), document.m_pClickFrame);
    EXPECT_EQ(box.m_iMode, QTE_BoxGizmo::MODE_RESIZE);
}

// At zoom 2 the 8-pixel gap is 4 units, giving x −104, 0, 104 and y 54, 0, −54. Resize handles run
// by column from the left and top to bottom within each, so the index is 3 × column + row. Rotate
// uses only the first four slots: the corners top-left, top-right, bottom-left, bottom-right.
// View(0), the 3D view, shows no handle in either mode.
TEST_F(BoxGizmoFrames, HandleLayoutsOfBothModesAndNoneIn3D)
{
    ShowBox(Vector(-100, -50, 0), Vector(100, 50, 64));
    Top().m_fZoom = 2.0f;
    box.RelocateHandles(&Top());
    const Vector resize[QTE_BoxGizmo::HANDLE_COUNT] = {{-104, 54, 0}, {-104, 0, 0}, {-104, -54, 0},
                                                       {0, 54, 0},    {0, 0, 0},    {0, -54, 0},
                                                       {104, 54, 0},  {104, 0, 0},  {104, -54, 0}};
    for (int i = 0; i < QTE_BoxGizmo::HANDLE_COUNT; ++i)
        EXPECT_EQ(box.m_Handles[i]->m_vPosition, resize[i]) << i;

    box.m_iMode = QTE_BoxGizmo::MODE_ROTATE;
    box.RelocateHandles(&Top());
    const Vector rotate[QTE_BoxGizmo::ROTATE_HANDLE_COUNT] = {
        {-104, 54, 0}, {104, 54, 0}, {-104, -54, 0}, {104, -54, 0}};
    for (int i = 0; i < QTE_BoxGizmo::HANDLE_COUNT; ++i)
    {
        EXPECT_EQ(box.m_Handles[i]->m_bVisible, i < QTE_BoxGizmo::ROTATE_HANDLE_COUNT) << i;
        if (i < QTE_BoxGizmo::ROTATE_HANDLE_COUNT)
            EXPECT_EQ(box.m_Handles[i]->m_vPosition, rotate[i]) << i;
    }

    for (int mode : {QTE_BoxGizmo::MODE_RESIZE, QTE_BoxGizmo::MODE_ROTATE})
    {
        box.m_iMode = mode;
        box.RelocateHandles(&View(0));
        for (QTE_GizmoHandle* handle : box.m_Handles)
            EXPECT_FALSE(handle->m_bVisible) << mode;
    }
}

// Runs in a child process. The atexit hook prints the fatal message to stderr so the pattern, with
// its parentheses escaped, can match it. Only the low eight bits of the exit code reach the
// parent, and 666 − 2 × 256 = 154.
TEST_F(BoxGizmoFrames, AnUnknownModeEndsTheProcess)
{
    ShowBox(Vector(0, 0, 0), Vector(64, 64, 64));
    box.m_iMode = 7;
    EXPECT_EXIT(
        {
            // The panic window's part: the message on the way out.
            atexit([] { fprintf(stderr, "%s\n", QTE_GetFatalMessage()); });
            box.RelocateHandles(&Top());
        },
        testing::ExitedWithCode(FATAL_STATUS), "QTE_BoxGizmo::RelocateHandles\\(\\): неизвестный режим");
}

// The outline colour follows the scheme: (255, 128, 0) for 0 and (230, 230, 0) for 1, sought
// within one pixel of the top edge at pixel (270, 190). Dragging under the selection scheme draws
// the outline red and dashed.
TEST_F(BoxGizmoFrames, OutlineInTheSchemesIdleColoursAndStippledInTheDragColour)
{
    ShowBox(Vector(-100, -50, 0), Vector(100, 50, 64));
    // The top edge between the corner and the middle handles.
    const QPoint edge = Pixel(Vector(-50, 50, 0));
    struct Case
    {
        int scheme;
        int r, g, b;
    };
    for (const Case& c : {Case{0, 255, 128, 0}, Case{1, 230, 230, 0}})
    {
        box.m_iColorScheme = c.scheme;
        EXPECT_GT(CountNear(Frame(1), edge, 1, c.r, c.g, c.b), 0) << c.scheme;
    }

    box.m_iColorScheme = QTE_BoxGizmo::SCHEME_SELECTION;
    box.m_bDragging = true;
    const QImage image = Frame(1);
    int lit = 0;
    int dark = 0;
    // Columns 230 to 409 cover x −90 to 90. Each column checks three rows, so a line one pixel off
    // still counts, and both lit and dark columns must exceed 60.
    for (int x = Pixel(Vector(-90, 0, 0)).x(); x < Pixel(Vector(90, 0, 0)).x(); ++x)
    {
        const bool red = CountNear(image, QPoint(x, edge.y()), 0, 255, 0, 0) +
                             CountNear(image, QPoint(x, edge.y() - 1), 0, 255, 0, 0) +
                             CountNear(image, QPoint(x, edge.y() + 1), 0, 255, 0, 0) >
                         0;
        (red ? lit : dark)++;
    }
    EXPECT_GT(lit, 60);
    EXPECT_GT(dark, 60) << "dashed";
    box.m_bDragging = false;
}

// At zoom 1 the box spans pixels x 220..420 and y 190..290. Handle centres lie 8 pixels outside
// it, at x 212, 320, 428 and y 182, 240, 298, and show white. The box corner (220, 190) does not.
TEST_F(BoxGizmoFrames, HandlesSitEightPixelsOutsideTheBox)
{
    ShowBox(Vector(-100, -50, 0), Vector(100, 50, 64));
    const QImage image = Frame(1);
    const QPoint corners[] = {{212, 182}, {212, 240}, {212, 298}, {320, 182}, {320, 240},
                              {320, 298}, {428, 182}, {428, 240}, {428, 298}};
    for (const QPoint& corner : corners)
        EXPECT_TRUE(Near(image.pixel(corner), 255, 255, 255)) << corner.x() << ", " << corner.y();
    EXPECT_FALSE(Near(image.pixel(220, 190), 255, 255, 255)) << "the box's own corner";
}

// For each handle, the cursor stands one pixel off its centre. That handle is drawn green, with
// more than 8 of the 81 nearby pixels and no blue, while handle (i + 4) mod 9 is blue; for
// example, i = 5 compares with handle 0. Corners give diagonal cursors, edges horizontal or
// vertical ones, and the centre the all-ways cursor. Away from the handles the pane shows an
// arrow.
TEST_F(BoxGizmoFrames, HoveredHandleOutlinedGreenOthersBlueAndThePanelTakesItsCursor)
{
    ShowBox(Vector(-100, -50, 0), Vector(100, 50, 64));
    Frame(1);
    const Qt::CursorShape shapes[QTE_BoxGizmo::HANDLE_COUNT] = {
        Qt::SizeFDiagCursor, Qt::SizeHorCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,  Qt::SizeAllCursor,
        Qt::SizeVerCursor,   Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeFDiagCursor};
    for (int i = 0; i < QTE_BoxGizmo::HANDLE_COUNT; ++i)
    {
        box.RelocateHandles(&Top());
        const QPoint hovered = Pixel(box.m_Handles[i]->m_vPosition);
        const QPoint other = Pixel(box.m_Handles[(i + 4) % QTE_BoxGizmo::HANDLE_COUNT]->m_vPosition);
        PutCursor(1, hovered.x() + 1, hovered.y() + 1);
        const QImage image = Frame(1);
        EXPECT_GT(CountNear(image, hovered, 4, 0, 255, 0), 8) << i;
        EXPECT_EQ(CountNear(image, hovered, 4, 0, 0, 255), 0) << i;
        EXPECT_GT(CountNear(image, other, 4, 0, 0, 255), 8) << i;
        EXPECT_EQ(CountNear(image, other, 4, 0, 255, 0), 0) << i;
        EXPECT_EQ(Panel(1).cursor().shape(), shapes[i]) << i;
    }
    MoveTo(Vector(30, 20, 0));
    Frame(1);
    EXPECT_EQ(Panel(1).cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BoxGizmoFrames, ExtentLabelsAtTheTopLeftCorner)
{
    ShowBox(Vector(-100, -50, 0), Vector(100, 50, 64));
    ImageLibraryScope library;
    XfntBuilder font;
    for (const char c : std::string("0123456789."))
        font.glyph(static_cast<unsigned char>(c), 0, 4, 10, 5);
    library.dir().write("GLFont.xft", font.build());
    // BrGui is set up with the pane's GL context current, draws one frame and is shut down before
    // the image is read.
    ASSERT_TRUE(Panel(1).makeCurrent());
    BrGuiInit();
    const QImage image = Frame(1);
    BrGuiShutdown();

    // "200.000" from 10 pixels right of the box's left side and 24 above its top (230, 166); "100.000"
    // from 50 left of it and 10 below the top (170, 200). Seven glyphs five pixels apart.
    for (const QPoint at : {QPoint(230, 166), QPoint(170, 200)})
    {
        // The large starting values and −1 mean nothing was found, so an empty scan fails the
        // checks below.
        int left = 1 << 20, right = -1, top = 1 << 20;
        for (int y = at.y() - 12; y < at.y() + 12; ++y)
            for (int x = at.x() - 20; x < at.x() + 60; ++x)
                if (Near(image.pixel(x, y), 255, 255, 255))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        EXPECT_EQ(left, at.x()) << at.y();
        // The lit span is six advances of 5 plus the last glyph's 4 columns, 34 pixels.
        EXPECT_EQ(right - left + 1, 6 * 5 + 4) << at.y();
        EXPECT_EQ(top, at.y()) << at.x();
    }
}

// BeginCreate is called twice in a row, and a pending record is still held after the second.
TEST_F(BoxGizmoFrames, ClosingDuringACreationFreesItsRecord)
{
    MoveTo(Vector(40, 40, 0));
    box.BeginCreate(&Top());
    // A creation started again before its end replaces the first.
    box.BeginCreate(&Top());
    EXPECT_NE(box.m_pPendingRecord, nullptr);
}

// The test body ends with the drag still under way, leaving what follows to the fixture's
// teardown.
TEST_F(BoxGizmoFrames, ClosingDuringAHandleDragLeavesNothingBehind)
{
    SelectedBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    ASSERT_EQ(Click(Vector(72, 32, 0)), box.m_Handles[7]);
    MoveTo(Vector(100, 32, 0));
    Frame(1);
    EXPECT_TRUE(box.m_bDragging);
}
