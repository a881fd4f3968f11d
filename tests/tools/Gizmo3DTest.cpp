// The 3D gizmo in the document window's 3D view, pressed, dragged and released through the select tool
// with real frames: the rings turn the selection, the arrows move and stretch it on the grid, and what
// each mode of the box draws.
#include "engine/GLEntryPoints.h"

#include "document/Gizmo3D.h"

#include "core/EditorOptions.h"
#include "core/Frustum.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ValueScope.h"
#include "tests/tools/ToolWindow.h"
#include "tools/ToolSelect.h"
#include "tools/VertexTool.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <memory>
#include <numbers>

namespace
{
constexpr float HALF_SQRT2 = std::numbers::sqrt2_v<float> / 2;

bool SamePlanes(QTE_BrushObject* a, QTE_BrushObject* b)
{
    if (a->m_Faces.count != b->m_Faces.count)
        return false;
    for (uint32_t i = 0; i < a->m_Faces.count; ++i)
    {
        const Plane& p = a->m_Faces[i]->m_Plane;
        const Plane& q = b->m_Faces[i]->m_Plane;
        const Vector d = p.normal - q.normal;
        if (d.Dot(d) > 1e-6f || std::fabs(p.dist - q.dist) > 1e-2f)
            return false;
    }
    return true;
}

bool Reddish(QRgb c)
{
    return qRed(c) > 60 && qGreen(c) < 20 && qBlue(c) < 20;
}
bool Greenish(QRgb c)
{
    return qGreen(c) > 60 && qRed(c) < 20 && qBlue(c) < 20;
}
bool Bluish(QRgb c)
{
    return qBlue(c) > 60 && qRed(c) < 20 && qGreen(c) < 20;
}
bool Whitish(QRgb c)
{
    return qRed(c) > 60 && std::abs(qRed(c) - qGreen(c)) < 8 && std::abs(qRed(c) - qBlue(c)) < 8;
}

// A 64-unit cube brush around (0, 0, 32) selected with a click in the XY view, so the box shows over
// it; the select tool active.
class Gizmo3DTest : public ToolWindowTest
{
protected:
    Gizmo3DTest()
    {
        tool = &select;
        window.m_pActiveTool = &select;
        brush = AddBrush(Vector(-32, -32, 0), Vector(32, 32, 64));
        Click(VIEW_XY, Vector(-32, 0, 0));
        EXPECT_EQ(document.m_Selection.count, 1u);
        EXPECT_TRUE(box.IsVisible());
        EXPECT_EQ(box.m_vMins, Vector(-32, -32, 0));
        EXPECT_EQ(box.m_vMaxs, Vector(32, 32, 64));
    }

    Vector Centre() const { return gizmo.Centre(); }
    // The arrows' size unit at the camera's distance.
    float Size() const
    {
        const Vector d = Centre() - View(VIEW_3D).m_Camera.m_vPosition;
        return std::sqrt(d.Dot(d)) * 0.005f;
    }
    const QTE_Viewport& View(int index) const { return *window.m_pViewports[index]; }
    using ToolWindowTest::View;

    // The 3D camera at that distance from the box centre against the view direction, with a frame drawn
    // so that the view's matrices are set up.
    void Look(const Vector& angles, const Vector& direction, float distance)
    {
        QTE_Camera& camera = View(VIEW_3D).m_Camera;
        camera.SetPosition(Centre() - direction * distance);
        camera.SetAngles(angles);
        Frame(VIEW_3D);
        const Vector forward = camera.m_vForward;
        EXPECT_LT((forward - direction).Dot(forward - direction), 1e-4f) << "the camera looks elsewhere";
    }
    void LookDown(float distance) { Look(Vector(0, 0, 0), Vector(0, 0, -1), distance); }

    // Where a world point falls in the panel in the 3D view's last frame, and its pixel.
    QPointF ProjectedOf(const Vector& p)
    {
        const Matrix4& m = View(VIEW_3D).m_Camera.m_Frustum.m_ClipMatrix;
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        return QPointF((x / w + 1) * 0.5f * WIDTH, (1 - y / w) * 0.5f * HEIGHT);
    }
    QPoint ScreenOf(const Vector& p)
    {
        const QPointF projected = ProjectedOf(p);
        return QPoint(static_cast<int>(std::floor(projected.x())),
                      static_cast<int>(std::floor(projected.y())));
    }
    // The world units along the axis at the box centre that a cursor motion of those pixels covers
    // on the screen.
    float UnitsAlong(const Vector& axis, int dx, int dy)
    {
        const QPointF step = (ProjectedOf(Centre() + axis * 16) - ProjectedOf(Centre())) / 16;
        return float(dx * step.x() + dy * step.y()) / float(step.x() * step.x() + step.y() * step.y());
    }

    // A left press over the pixel, and the frame that runs its pick.
    void PressAt(const QPoint& pixel)
    {
        cursorPixel = pixel;
        MoveFromCentre(VIEW_3D, pixel.x() - WIDTH / 2, pixel.y() - HEIGHT / 2);
        Press(0);
        Frame(VIEW_3D);
    }
    // The cursor moved on by those pixels (from the panel's centre while the mouse is captured, as it
    // is put back there), and a frame.
    void DragBy(int dx, int dy = 0)
    {
        if (View(VIEW_3D).m_bCursorCaptured)
            cursorPixel = QPoint(WIDTH / 2, HEIGHT / 2);
        cursorPixel += QPoint(dx, dy);
        MoveFromCentre(VIEW_3D, cursorPixel.x() - WIDTH / 2, cursorPixel.y() - HEIGHT / 2);
        Frame(VIEW_3D);
    }
    QRgb Colour(const QImage& frame, const Vector& world) { return frame.pixel(ScreenOf(world)); }

    QPoint cursorPixel;
    AnsweringTool<QTE_ToolSelect> select{&answer};
    QTE_BrushObject* brush = nullptr;
    QTE_3DGizmo& gizmo = *document.m_p3DGizmo;
};
} // namespace

TEST_F(Gizmo3DTest, ARingDragTurnsTheSelectionAboutItsAxisAroundTheBoxCentreAsOneUndoStep)
{
    box.m_iMode = QTE_BoxGizmo::MODE_ROTATE;
    const float r = QTE_HalfDistance(box.m_vMins, box.m_vMaxs);
    const struct
    {
        int part;
        Vector angles;    // the camera's, looking along the ring's axis
        Vector direction; // the view direction
        Vector onRing;    // a point of the ring away from the others, from the centre
        Vector turn;      // the angles a drag of 30 to the right turns by
    } rings[] = {
        {0, Vector(0, 0, 0), Vector(0, 0, -1), Vector(r * HALF_SQRT2, r * HALF_SQRT2, 0), Vector(0, 0, 30)},
        {1, Vector(90, 0, -90), Vector(-1, 0, 0), Vector(0, r * HALF_SQRT2, r * HALF_SQRT2),
         Vector(30, 0, 0)},
        {2, Vector(90, 0, 0), Vector(0, 1, 0), Vector(r * HALF_SQRT2, 0, r * HALF_SQRT2), Vector(0, 30, 0)},
    };
    for (const auto& ring : rings)
    {
        for (int dx : {30, -30})
        {
            Look(ring.angles, ring.direction, 600);
            const Vector centre = Centre();
            std::unique_ptr<QTE_BrushObject> expected(static_cast<QTE_BrushObject*>(brush->Clone()));
            std::unique_ptr<QTE_BrushObject> before(static_cast<QTE_BrushObject*>(brush->Clone()));
            expected->Rotate(centre, ring.turn * (dx > 0 ? 1.0f : -1.0f));
            const size_t undo = UndoCount();

            PressAt(ScreenOf(centre + ring.onRing));
            ASSERT_EQ(gizmo.m_iActivePart, ring.part) << ring.part << " " << dx;
            EXPECT_TRUE(View(VIEW_3D).m_bCursorCaptured);
            DragBy(dx);
            EXPECT_TRUE(SamePlanes(brush, expected.get())) << ring.part << " " << dx;
            EXPECT_EQ(box.m_vMins, Vector(-32, -32, 0)) << "the drag does not refit the box";
            EXPECT_EQ(box.m_vMaxs, Vector(32, 32, 64));
            Release(0);

            // The release ends the box's drag too, which fits it to the turned selection.
            EXPECT_EQ(box.m_vMins, brush->m_Bounds.mins);
            EXPECT_EQ(gizmo.m_iActivePart, -1);
            EXPECT_FALSE(View(VIEW_3D).m_bCursorCaptured);
            ASSERT_EQ(UndoCount(), undo + 1) << "one group";
            document.m_pHistory->Undo();
            EXPECT_TRUE(SamePlanes(brush, before.get())) << "undo restores " << ring.part << " " << dx;
            box.FitToSelection();
        }
    }
}

TEST_F(Gizmo3DTest, AConeMovesBoxAndSelectionWithTheCursorAlongItsArrowInWholeGridSteps)
{
    const struct
    {
        float distance;
        int dx;
        int frames;
        // The captured motion comes scaled by it; the cursor does not.
        float sensitivity;
    } drags[] = {{400, 2, 1, 1},   {400, 40, 1, 1},    {400, 40, 4, 1},
                 {400, -90, 3, 1}, {900, 60, 2, 2.5f}, {300, -25, 5, 0.5f}};
    for (const auto& drag : drags)
    {
        ValueScope<float> sensitivity(EditorOptions.m_flMouseSensivity, drag.sensitivity);
        LookDown(drag.distance);
        const Vector boxMins = box.m_vMins;
        const Vector boxMaxs = box.m_vMaxs;
        const BBox bounds = brush->m_Bounds;
        const float expected = UnitsAlong(Vector(1, 0, 0), drag.dx, 0);
        // The middle of the X arrow's cone.
        PressAt(ScreenOf(Centre() + Vector(60 * Size(), 0, 0)));
        ASSERT_EQ(gizmo.m_iActivePart, 0) << drag.distance;
        for (int i = 0; i < drag.frames; ++i)
            DragBy(drag.dx / drag.frames);
        Release(0);
        const float moved = box.m_vMins.x - boxMins.x;
        EXPECT_EQ(std::fmod(moved, 16.0f), 0.0f) << drag.distance << " " << drag.dx;
        EXPECT_LE(std::fabs(moved - expected), 8.01f) << "the cone stays under the cursor " << drag.dx;
        EXPECT_EQ(box.m_vMaxs, boxMaxs + Vector(moved, 0, 0)) << drag.distance << " " << drag.dx;
        EXPECT_NEAR(brush->m_Bounds.mins.x, bounds.mins.x + moved, 1e-3f);
        EXPECT_NEAR(brush->m_Bounds.maxs.x, bounds.maxs.x + moved, 1e-3f);
        EXPECT_NEAR(brush->m_Bounds.mins.y, bounds.mins.y, 1e-3f);
        EXPECT_NEAR(brush->m_Bounds.maxs.z, bounds.maxs.z, 1e-3f);
    }
}

TEST_F(Gizmo3DTest, AShaftStretchesTheFarSideAsFarAsTheCursorWentHoweverManyFramesTheDragTook)
{
    // A flat 384 x 384 x 32 brush seen from the side, so that z runs up the screen.
    QTE_BrushObject* slab = AddBrush(Vector(-192, -192, 0), Vector(192, 192, 32));
    Click(VIEW_XY, Vector(-192, 100, 0));
    ASSERT_EQ(document.m_Selection.count, 1u);
    ASSERT_EQ(document.m_Selection[0], slab);
    for (int frames : {1, 8})
    {
        Look(Vector(90, 0, 0), Vector(0, 1, 0), 600);
        const float expected = 32 + UnitsAlong(Vector(0, 0, 1), 0, -80);
        PressAt(ScreenOf(Centre() + Vector(0, 0, 24 * Size())));
        ASSERT_EQ(gizmo.m_iActivePart, 5);
        for (int i = 0; i < frames; ++i)
            DragBy(0, -80 / frames);
        Release(0);
        EXPECT_EQ(box.m_vMins.z, 0.0f);
        EXPECT_EQ(std::fmod(box.m_vMaxs.z, 16.0f), 0.0f) << frames;
        EXPECT_LE(std::fabs(box.m_vMaxs.z - expected), 8.01f) << frames << " frames";
        EXPECT_NEAR(slab->m_Bounds.maxs.z, box.m_vMaxs.z, 1e-3f);
        EXPECT_NEAR(slab->m_Bounds.mins.z, 0, 1e-3f);
        EXPECT_NEAR(slab->m_Bounds.maxs.x - slab->m_Bounds.mins.x, 384, 1e-3f);
        document.m_pHistory->Undo();
        EXPECT_NEAR(slab->m_Bounds.maxs.z, 32, 1e-3f) << "one undo step";
        box.FitToSelection();
    }
}

TEST_F(Gizmo3DTest, ADragStopsAtTheWorldsEdgeAndABackwardShaftDragStopsOneGridStepWide)
{
    LookDown(400);
    PressAt(ScreenOf(Centre() + Vector(60 * Size(), 0, 0)));
    ASSERT_EQ(gizmo.m_iActivePart, 0);
    for (int i = 0; i < 60; ++i)
        DragBy(300);
    Release(0);
    EXPECT_EQ(box.m_vMaxs.x, 4096.0f) << "the world of 8192 units ends there";
    EXPECT_EQ(box.m_vMins.x, 4096.0f - 64);
    EXPECT_NEAR(brush->m_Bounds.maxs.x, 4096, 1e-3f);

    LookDown(400);
    // The middle of the Y arrow's shaft.
    PressAt(ScreenOf(Centre() + Vector(0, 24 * Size(), 0)));
    ASSERT_EQ(gizmo.m_iActivePart, 4);
    for (int i = 0; i < 10; ++i)
        DragBy(0, 200);
    Release(0);
    EXPECT_EQ(box.m_vMaxs.y, box.m_vMins.y + 16);
    EXPECT_NEAR(brush->m_Bounds.maxs.y - brush->m_Bounds.mins.y, 16, 1e-3f) << "neither flat nor inside out";
}

TEST_F(Gizmo3DTest, UnderTheVertexToolTheDragMovesTheBoxButNotTheSelection)
{
    LookDown(400);
    PressAt(ScreenOf(Centre() + Vector(60 * Size(), 0, 0)));
    ASSERT_EQ(gizmo.m_iActivePart, 0);
    const BBox bounds = brush->m_Bounds;
    QTE_VertexTool vertexTool;
    window.m_pActiveTool = &vertexTool;
    // The cursor moved on along the arrow, and the gizmo's step of the frame.
    MoveFromCentre(VIEW_3D, cursorPixel.x() + 40 - WIDTH / 2, cursorPixel.y() - HEIGHT / 2);
    gizmo.Drag(Vector());
    window.m_pActiveTool = &select;
    EXPECT_GT(box.m_vMins.x, -32.0f);
    EXPECT_EQ(brush->m_Bounds.mins, bounds.mins);
    EXPECT_EQ(brush->m_Bounds.maxs, bounds.maxs);
    Release(0);
}

TEST_F(Gizmo3DTest, APressOnTheSphereBetweenTheArrowsCapturesButChangesAndRecordsNothing)
{
    // A narrow view makes the arrows' screen size large enough to press between them.
    ValueScope<float> fov(EditorOptions.m_flFov, 20.0f);
    const float elevation = std::asin(1 / std::sqrt(3.0f)) * 180 / std::numbers::pi_v<float>;
    const Vector direction = Vector(1, 1, 1) / std::sqrt(3.0f);
    Look(Vector(90 + elevation, 0, 45), direction, 400);
    // Opposite the Z arrow on the screen, farther from the X and Y shafts than their radius.
    const QPoint centre = ScreenOf(Centre());
    const QPoint up = ScreenOf(Centre() + Vector(0, 0, 1));
    const float length = std::hypot(float(up.x() - centre.x()), float(up.y() - centre.y()));
    const QPoint side = ScreenOf(Centre() + View(VIEW_3D).m_Camera.m_vRight * Size());
    const float unit = std::hypot(float(side.x() - centre.x()), float(side.y() - centre.y()));
    const float away = 2.65f * unit / length;
    document.m_iModified = DOC_UNMODIFIED;
    const size_t undo = UndoCount();
    const BBox bounds = brush->m_Bounds;

    PressAt(QPoint(static_cast<int>(std::lround(centre.x() - (up.x() - centre.x()) * away)),
                   static_cast<int>(std::lround(centre.y() - (up.y() - centre.y()) * away))));
    EXPECT_EQ(document.m_Selection.count, 1u) << "the gizmo was pressed, not the brush";
    EXPECT_EQ(gizmo.m_iActivePart, -1);
    EXPECT_TRUE(View(VIEW_3D).m_bCursorCaptured);
    DragBy(40, 10);
    EXPECT_EQ(document.m_iModified, DOC_UNMODIFIED);
    EXPECT_EQ(brush->m_Bounds.mins, bounds.mins);
    EXPECT_EQ(box.m_vMins, Vector(-32, -32, 0));
    Release(0);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_FALSE(View(VIEW_3D).m_bCursorCaptured);
}

TEST_F(Gizmo3DTest, CloserThanAHundredUnitsOnlyTheSphereIsPickedWhileFartherAConeTipIs)
{
    LookDown(400);
    PressAt(ScreenOf(Centre() + Vector(0, 68 * Size(), 0)));
    EXPECT_EQ(gizmo.m_iActivePart, 1) << "the Y cone near its tip";
    Release(0);

    LookDown(90);
    const size_t undo = UndoCount();
    PressAt(ScreenOf(Centre() + Vector(60 * Size(), 0, 0)));
    EXPECT_EQ(gizmo.m_iActivePart, -1);
    EXPECT_EQ(UndoCount(), undo) << "the brush behind was clicked, selected already: no step";
    EXPECT_EQ(document.m_Selection.count, 1u);
    Release(0);
    // The sphere is still there, with the Z arrow over it; the arrow follows the cursor, which stays
    // free.
    PressAt(ScreenOf(Centre()));
    EXPECT_FALSE(View(VIEW_3D).m_bCursorCaptured);
    EXPECT_EQ(gizmo.m_iActivePart, 2);
    Release(0);
}

TEST_F(Gizmo3DTest, PartsAndDrawingFollowTheBoxModeAndShowOnlyIn3DWhileTheBoxShows)
{
    const struct
    {
        int mode;
        bool shown;
        int view;
        int parts;
    } cases[] = {
        {QTE_BoxGizmo::MODE_RESIZE, true, VIEW_3D, 6}, {QTE_BoxGizmo::MODE_ROTATE, true, VIEW_3D, 3},
        {QTE_BoxGizmo::MODE_SHEAR, true, VIEW_3D, 0},  {QTE_BoxGizmo::MODE_RESIZE, false, VIEW_3D, 0},
        {QTE_BoxGizmo::MODE_RESIZE, true, VIEW_XY, 0}, {QTE_BoxGizmo::MODE_ROTATE, true, VIEW_XZ, 0},
    };
    for (const auto& c : cases)
    {
        box.m_iMode = c.mode;
        if (c.shown)
            box.Show();
        else
            box.Hide();
        document.m_pCurrentViewport = &View(c.view);
        EXPECT_EQ(gizmo.PartCount(), c.parts) << c.mode << " " << c.shown << " " << c.view;
    }
    box.Show();
    EXPECT_EQ(gizmo.Classify(), SO_GIZMO_HANDLE);
    EXPECT_EQ(gizmo.Role(), RO_EDITOR_OBJECT);
}

TEST_F(Gizmo3DTest, ArrowsAreRedGreenBlueWithAWhiteSphereAndTheDraggedOneWhite)
{
    // From below, left and in front, every arrow points away and the sphere is in front of them.
    const float elevation = std::asin(1 / std::sqrt(3.0f)) * 180 / std::numbers::pi_v<float>;
    Look(Vector(90 + elevation, 0, 45), Vector(1, 1, 1) / std::sqrt(3.0f), 400);
    const float s = Size();
    const Vector xCone = Centre() + Vector(60 * s, 0, 0);
    const Vector yCone = Centre() + Vector(0, 60 * s, 0);
    const Vector zCone = Centre() + Vector(0, 0, 60 * s);
    QImage frame = Frame(VIEW_3D);
    EXPECT_TRUE(Reddish(Colour(frame, xCone))) << QColor(Colour(frame, xCone)).name().toStdString();
    EXPECT_TRUE(Greenish(Colour(frame, yCone))) << QColor(Colour(frame, yCone)).name().toStdString();
    EXPECT_TRUE(Bluish(Colour(frame, zCone))) << QColor(Colour(frame, zCone)).name().toStdString();
    EXPECT_TRUE(Whitish(Colour(frame, Centre()))) << QColor(Colour(frame, Centre())).name().toStdString();

    PressAt(ScreenOf(xCone));
    ASSERT_EQ(gizmo.m_iActivePart, 0);
    frame = Frame(VIEW_3D);
    EXPECT_TRUE(Whitish(Colour(frame, xCone))) << QColor(Colour(frame, xCone)).name().toStdString();
    EXPECT_TRUE(Greenish(Colour(frame, yCone)));
    Release(0);
}

TEST_F(Gizmo3DTest, RotateModeDrawsRingsWithAHoleAndTheBareModeAndA2DViewDrawNothing)
{
    LookDown(600);
    box.Hide();
    const QImage bare = Frame(VIEW_3D);
    box.Show();
    const float r = QTE_HalfDistance(box.m_vMins, box.m_vMaxs);
    const Vector red = Centre() + Vector(r * HALF_SQRT2, r * HALF_SQRT2, 0);
    const Vector green = Centre() + Vector(0, -r * HALF_SQRT2, r * HALF_SQRT2);
    const Vector blue = Centre() + Vector(-r * HALF_SQRT2, 0, r * HALF_SQRT2);
    const Vector xCone = Centre() + Vector(60 * Size(), 0, 0);

    box.m_iMode = QTE_BoxGizmo::MODE_ROTATE;
    QImage frame = Frame(VIEW_3D);
    EXPECT_TRUE(Reddish(Colour(frame, red))) << QColor(Colour(frame, red)).name().toStdString();
    EXPECT_TRUE(Greenish(Colour(frame, green))) << QColor(Colour(frame, green)).name().toStdString();
    EXPECT_TRUE(Bluish(Colour(frame, blue))) << QColor(Colour(frame, blue)).name().toStdString();
    // A torus: nothing of the red ring inside it.
    EXPECT_EQ(Colour(frame, Centre() + Vector(r * 0.5f, r * 0.5f, 0)),
              Colour(bare, Centre() + Vector(r * 0.5f, r * 0.5f, 0)));

    box.m_iMode = QTE_BoxGizmo::MODE_SHEAR;
    frame = Frame(VIEW_3D);
    for (const Vector& p : {red, green, blue, xCone, Centre()})
        EXPECT_EQ(Colour(frame, p), Colour(bare, p)) << p.x << " " << p.y << " " << p.z;

    // The XY view shows the same in the resize mode as in the bare one, which the box lays out alike.
    const QImage bareTop = Frame(VIEW_XY);
    box.m_iMode = QTE_BoxGizmo::MODE_RESIZE;
    EXPECT_EQ(Frame(VIEW_XY), bareTop);
}

TEST_F(Gizmo3DTest, TheArrowsLeaveLightingOffAndFrontFacesCulled)
{
    LookDown(400);
    GLTestContext gl{64, 64};
    document.m_pCurrentViewport = &View(VIEW_3D);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    gizmo.DrawTextured();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLint culled = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &culled);
    EXPECT_EQ(culled, GL_FRONT);
}
