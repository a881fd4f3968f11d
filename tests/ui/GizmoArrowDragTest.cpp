// The 3D gizmo's arrows dragged in the 3D view of a map as a user drags them: the cursor pressed on an
// arrow's shaft or cone, moved along the arrow as the view shows it and released. The dragged side of the
// brush follows the cursor, snapped to the grid, from every side the camera looks at it.
#include "core/BBox.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/Gizmo3D.h"
#include "document/SelectableObject.h"
#include "tests/ui/MapViewsInput.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <numbers>

namespace
{
constexpr int GRID = 32;

class GizmoArrowDrag : public MapViewsInput
{
protected:
    // The brush drawn 384 x 384 in the top view and selected with the select tool: the box shows and
    // the 3D view shows the arrows at its centre.
    QTE_SelectableObject* SelectedBrush(TQteDocumentWindow* map)
    {
        DrawBrush(map, Vector(-192, -192, 0), Vector(192, 192, 0));
        QTE_SelectableObject* brush = nullptr;
        for (QTE_SelectableObject* object : map->m_pDocument->m_Objects)
        {
            if (object->Classify() == SO_BRUSH)
                brush = object;
        }
        if (!brush)
            return nullptr;
        Choose("btSelectionTool");
        MoveTo(map, VIEW_XY, Vector());
        Click();
        Draw(map);
        return brush->m_bSelected ? brush : nullptr;
    }

    // The 3D camera at the position, turned to look at the point.
    static void LookAt(TQteDocumentWindow* map, const Vector& from, const Vector& at)
    {
        const Vector d = at - from;
        const float length = std::sqrt(d.Dot(d));
        const float degrees = 180.0f / std::numbers::pi_v<float>;
        QTE_Camera& camera = map->m_pViewports[VIEW_3D]->m_Camera;
        camera.SetPosition(from);
        camera.SetAngles(Vector(std::acos(-d.z / length) * degrees, 0.0f, std::atan2(d.x, d.y) * degrees));
    }

    // The pixel of the 3D view that shows the world point, through the last frame's camera.
    static QPoint Shown(TQteDocumentWindow* map, const Vector& p)
    {
        QPointF pixel;
        EXPECT_TRUE(ShownAt(map, VIEW_3D, p, pixel));
        return QPoint(static_cast<int>(std::lround(pixel.x())), static_cast<int>(std::lround(pixel.y())));
    }

    // The cursor over that pixel of the 3D view.
    void PointAt(TQteDocumentWindow* map, const QPoint& pixel, Qt::MouseButtons held)
    {
        MoveTo(map, VIEW_3D);
        TGLPanel* panel = map->m_pPanels[VIEW_3D];
        const QPoint screen = panel->mapToGlobal(pixel);
        cursor.x = screen.x();
        cursor.y = screen.y();
        QMouseEvent event(QEvent::MouseMove, QPointF(pixel), QPointF(screen), Qt::NoButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(panel, &event);
    }

    // Press on the point of the arrow, the frame that runs the pick, the cursor to the other point,
    // its frame, release.
    void DragArrow(TQteDocumentWindow* map, const Vector& from, const Vector& to)
    {
        PointAt(map, Shown(map, from), Qt::NoButton);
        Press();
        Draw(map);
        EXPECT_FALSE(map->m_pViewports[VIEW_3D]->m_bCursorCaptured) << "the cursor stays free";
        EXPECT_TRUE(cursor.Visible());
        PointAt(map, Shown(map, to), Qt::LeftButton);
        Draw(map);
        Draw(map);
        Release();
        Draw(map);
    }
};

Vector Axis(int axis)
{
    Vector v;
    v[axis] = 1.0f;
    return v;
}

// From in front, from the side, from above at a slant and from below: each axis dragged where the view
// does not show it end-on.
const Vector CAMERAS[] = {Vector(0, -1400, 40), Vector(1400, 0, 300), Vector(-900, -700, 800),
                          Vector(700, 900, -500)};
} // namespace

// A shaft stretches the far side along its axis: the side ends where the cursor shows the shaft's point
// that was pressed, on the grid; a shrink stops at one grid step.
TEST_F(GizmoArrowDrag, AShaftDragPutsTheFarSideUnderTheCursor)
{
    TQteDocumentWindow* map = NewMap();
    QTE_SelectableObject* brush = SelectedBrush(map);
    ASSERT_NE(brush, nullptr);
    QTE_3DGizmo& gizmo = *map->m_pDocument->m_p3DGizmo;

    // The distance along the shaft pressed and the motion along the axis, in world units.
    const struct
    {
        float pressed;
        float moved;
    } drags[] = {{260.0f, 96.0f}, {240.0f, -64.0f}, {230.0f, -900.0f}, {250.0f, 160.0f}};
    for (const Vector& camera : CAMERAS)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            for (const auto& drag : drags)
            {
                const BBox before = brush->m_Bounds;
                const Vector centre = brush->BoundsCentre();
                LookAt(map, camera, centre);
                Draw(map);
                const Vector direction = centre - camera;
                const float endOn = std::abs(direction[axis]) / std::sqrt(direction.Dot(direction));
                if (endOn > 0.8f)
                    continue;
                // The shaft runs from the centre to 48 size units (336 units here); beyond the brush it
                // shows.
                const float pressed = drag.pressed;
                DragArrow(map, centre + Axis(axis) * pressed, centre + Axis(axis) * (pressed + drag.moved));
                EXPECT_EQ(gizmo.m_iActivePart, -1);
                const float size = before.maxs[axis] - before.mins[axis];
                const float expected = std::max(size + drag.moved, static_cast<float>(GRID));
                EXPECT_NEAR(brush->m_Bounds.maxs[axis] - brush->m_Bounds.mins[axis], expected, 0.01f)
                    << "axis " << axis << " moved " << drag.moved << " camera " << camera.x << " " << camera.y
                    << " " << camera.z;
                EXPECT_FLOAT_EQ(brush->m_Bounds.mins[axis], before.mins[axis]);
                for (int other : {(axis + 1) % 3, (axis + 2) % 3})
                {
                    EXPECT_FLOAT_EQ(brush->m_Bounds.mins[other], before.mins[other]);
                    EXPECT_FLOAT_EQ(brush->m_Bounds.maxs[other], before.maxs[other]);
                }
            }
        }
    }
}

// A cone moves the brush along its axis by the cursor's motion along the arrow, on the grid; a press
// without motion moves nothing.
TEST_F(GizmoArrowDrag, AConeDragMovesTheBrushWithTheCursor)
{
    TQteDocumentWindow* map = NewMap();
    QTE_SelectableObject* brush = SelectedBrush(map);
    ASSERT_NE(brush, nullptr);
    for (const Vector& camera : CAMERAS)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            for (const float moved : {0.0f, 128.0f, -64.0f})
            {
                const BBox before = brush->m_Bounds;
                const Vector centre = brush->BoundsCentre();
                LookAt(map, camera, centre);
                Draw(map);
                const Vector direction = centre - camera;
                if (std::abs(direction[axis]) / std::sqrt(direction.Dot(direction)) > 0.8f)
                    continue;
                // The cone's middle: the arrow's size unit is 0.005 of the camera's distance.
                const float distance = std::sqrt(direction.Dot(direction));
                const float cone = 60.0f * distance * 0.005f;
                DragArrow(map, centre + Axis(axis) * cone, centre + Axis(axis) * (cone + moved));
                EXPECT_NEAR(brush->m_Bounds.mins[axis], before.mins[axis] + moved, 0.01f)
                    << "axis " << axis << " moved " << moved << " camera " << camera.x << " " << camera.y
                    << " " << camera.z;
                EXPECT_NEAR(brush->m_Bounds.maxs[axis], before.maxs[axis] + moved, 0.01f);
            }
        }
    }
}
