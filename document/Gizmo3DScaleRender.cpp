/*
 * Draws the box's move and stretch arrows, their picking shapes and single parts, and turns a drag
 * on one of them into a new box. BeginDrag stores the box and the axis coordinate under the press.
 * Each Apply then casts the cursor's ray again and measures how far the pressed point has moved
 * along the axis. It snaps and clamps that distance, writes the box gizmo and fits the selection
 * from the old box to the new one. Size gives all the drawing methods the same arrow dimensions.
 */
#include "engine/GLEntryPoints.h"

#include "document/Gizmo3DScaleRender.h"

#include "core/BBox.h"
#include "core/Frustum.h"
#include "core/FrustumViewport.h"
#include "core/Matrix4.h"
#include "core/ModelLighting.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/WorldLimits.h"
#include "engine/GlutShapes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int SEGMENTS = 32;
constexpr float ARROW_COLOURS[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

struct ArrowSize
{
    float shaftRadius;
    float shaftLength;
    float headRadius;
    float headLength;
};

ArrowSize DrawnArrow(float s)
{
    // In units of s the arrow is 72 long: a 48 shaft of radius 2, then a 24 cone of radius 8. With
    // s = 5 those lengths are 240 and 120.
    return {2.0f * s, 48.0f * s, 8.0f * s, 24.0f * s};
}

float Length(const Vector& v)
{
    return std::sqrt(v.Dot(v));
}

// Turns the arrow along +z onto the axis (0 x, 1 y, 2 z).
void TurnToAxis(int axis)
{
    // Axis 0: 90 degrees about y sends (0,0,1) to (1,0,0). Axis 1: -90 degrees about x, applied
    // first, sends (0,0,1) to (0,1,0), which the y turn keeps.
    if (axis == 2)
        return;
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    if (axis == 1)
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
}

void DrawShaft(const ArrowSize& size)
{
    QTE_SolidCylinder(size.shaftRadius, size.shaftLength, SEGMENTS, SEGMENTS);
}

void DrawHead(const ArrowSize& size)
{
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, size.shaftLength);
    QTE_SolidCone(size.headRadius, size.headLength, SEGMENTS, SEGMENTS);
    glPopMatrix();
}

void DrawArrow(int axis, const ArrowSize& size)
{
    glPushMatrix();
    TurnToAxis(axis);
    DrawShaft(size);
    DrawHead(size);
    glPopMatrix();
}

// The world point of normalised device coordinates through the inverse of the clip matrix.
bool NdcToWorld(const Matrix4& inverse, double x, double y, double z, Vector& out)
{
    double point[4];
    // The matrix is read column by column, at index column * 4 + row, with w = 1 for the input
    // point.
    for (int row = 0; row < 4; ++row)
        point[row] = inverse[row] * x + inverse[4 + row] * y + inverse[8 + row] * z + inverse[12 + row];
    if (point[3] == 0.0)
        return false;
    out = Vector(static_cast<float>(point[0] / point[3]), static_cast<float>(point[1] / point[3]),
                 static_cast<float>(point[2] / point[3]));
    return true;
}
} // namespace

float QTE_3DGScaleRender::Size() const
{
    // Proportional to the distance, at 0.005 per unit: 1000 units away, s is 5.
    return Length(m_pOwner->Centre() - m_pOwner->CameraPosition()) * 4.0f * 0.00125f;
}

void QTE_3DGScaleRender::Draw()
{
    const Vector centre = m_pOwner->Centre();
    const float s = Size();
    const int active = m_pOwner->m_iActivePart;
    // The light is placed in world space, before the move to the centre.
    QTE_EnableModelLighting(m_pOwner->CameraPosition());
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    for (int axis = 0; axis < 3; ++axis)
    {
        // active % 3 lights the whole arrow whether its cone or its shaft is the active part. A
        // negative active part lights none.
        if (active >= 0 && active % 3 == axis)
            glColor3f(1.0f, 1.0f, 1.0f);
        else
            glColor3fv(ARROW_COLOURS[axis]);
        DrawArrow(axis, DrawnArrow(s));
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    QTE_SolidSphere(3.0f * s, SEGMENTS, SEGMENTS);
    QTE_DisableModelLighting();
    glCullFace(GL_FRONT);
    glPopMatrix();
}

void QTE_3DGScaleRender::DrawPick()
{
    const Vector centre = m_pOwner->Centre();
    const float s = Size();
    // With s = 0.4 the shaft radius floors to 0, so the head radius is 0 too, and only the sphere
    // of radius 1.2 is left to pick.
    const float shaftRadius = std::floor(2.0f * s);
    const ArrowSize size = {shaftRadius, std::floor(48.0f * s), 4.0f * shaftRadius, std::floor(24.0f * s)};
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    for (int axis = 0; axis < 3; ++axis)
        DrawArrow(axis, size);
    QTE_SolidSphere(3.0f * s, SEGMENTS, SEGMENTS);
    glPopMatrix();
}

void QTE_3DGScaleRender::DrawPart(int part)
{
    if (part < 0 || part >= 6)
        return;
    const Vector centre = m_pOwner->Centre();
    const ArrowSize size = DrawnArrow(Size());
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    // Parts 0 to 2 and 3 to 5 share the axes x, y and z in turn.
    TurnToAxis(part % 3);
    if (part < 3)
        DrawHead(size);
    else
        DrawShaft(size);
    glPopMatrix();
}

void QTE_3DGScaleRender::BeginDrag()
{
    const QTE_Document* document = m_pOwner->m_pDocument;
    const QTE_BoxGizmo* box = document->m_pBoxGizmo;
    m_vStartMins = box->m_vMins;
    m_vStartMaxs = box->m_vMaxs;
    const QTE_SelectionHelper& picking = document->m_Picking;
    // Measured against the box just stored, so the press and every later Apply share one centre. A
    // failure here leaves Apply idle for the whole drag.
    m_bFollowing = AxisPointUnder(static_cast<float>(picking.m_iPickX), static_cast<float>(picking.m_iPickY),
                                  m_pOwner->m_iActivePart % 3, m_fPressedAlong);
}

bool QTE_3DGScaleRender::AxisPointUnder(float pixelX, float pixelY, int axis, float& out) const
{
    QTE_DocumentViewport* viewport = m_pOwner->m_pDocument->m_pCurrentViewport;
    if (!viewport)
        return false;
    const QTE_Frustum& frustum = viewport->ViewFrustum();
    if (!frustum.m_pViewport)
        return false;
    const int width = frustum.m_pViewport->ClientWidth();
    const int height = frustum.m_pViewport->ClientHeight();
    Matrix4 inverse;
    if (width <= 0 || height <= 0 || !QTE_InvertMatrix4(frustum.m_ClipMatrix, inverse))
        return false;

    // Pixel to normalised device coordinates, with y flipped because pixel rows grow downwards:
    // pixel (400, 0) of an 800 by 600 view gives (0, 1).
    const double x = 2.0 * pixelX / width - 1.0;
    const double y = 1.0 - 2.0 * pixelY / height;
    Vector nearPoint, farPoint;
    if (!NdcToWorld(inverse, x, y, -1.0, nearPoint) || !NdcToWorld(inverse, x, y, 1.0, farPoint))
        return false;

    // The point of the axis line nearest to the cursor's ray: where the ray meets the plane through the
    // axis that faces the camera.
    const Vector centre = m_vStartMins + (m_vStartMaxs - m_vStartMins) * 0.5f;
    const double ray[3] = {double(farPoint.x) - nearPoint.x, double(farPoint.y) - nearPoint.y,
                           double(farPoint.z) - nearPoint.z};
    const double toCentre[3] = {double(centre.x) - nearPoint.x, double(centre.y) - nearPoint.y,
                                double(centre.z) - nearPoint.z};
    const double rayLength = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
    if (rayLength <= 0.0)
        return false;
    // along is the cosine between ray and axis and across its sine squared. out is the
    // closest-point parameter t on the line centre + t * axis. The limit 1e-4 is a sine of 0.01,
    // about 0.57 degrees.
    const double along = ray[axis] / rayLength;
    const double across = 1.0 - along * along;
    // An axis seen end-on has no direction on the screen to follow.
    if (across < 1e-4)
        return false;
    const double rayDot = (ray[0] * toCentre[0] + ray[1] * toCentre[1] + ray[2] * toCentre[2]) / rayLength;
    out = static_cast<float>((along * rayDot - toCentre[axis]) / across);
    return std::isfinite(out);
}

void QTE_3DGScaleRender::Apply(const Vector& /*delta*/)
{
    const int part = m_pOwner->m_iActivePart;
    QTE_Document* document = m_pOwner->m_pDocument;
    const QTE_DocumentWindowLink* window = document->m_pWindow;
    QTE_DocumentViewport* viewport = document->m_pCurrentViewport;
    if (part < 0 || part >= 6 || !window || !viewport || !m_bFollowing)
        return;
    const int axis = part % 3;
    float cursorX, cursorY, along;
    if (!window->CursorClientPosition(viewport, cursorX, cursorY) ||
        !AxisPointUnder(cursorX, cursorY, axis, along))
        return;
    // The point pressed on the arrow stays under the cursor.
    const float distance = along - m_fPressedAlong;

    const float half = QTE_MapWorldHalfSize(document);
    // At least 1, even when the window's grid step is zero or negative. SnapToGrid still gets the
    // raw value.
    const float step = static_cast<float>(std::max(1, window->GridStep()));
    Vector mins = m_vStartMins;
    Vector maxs = m_vStartMaxs;
    Vector snapped;
    // Cones move both sides by one snapped offset. The bounds keep the box inside [-half, half]
    // but always include 0. With half 4096, mins -100 and maxs 4000, the offset stays within
    // [-3996, 96], and a box already outside may stay where it is.
    if (part < 3)
    {
        snapped[axis] = distance;
        viewport->SnapToGrid(snapped, window->GridStep());
        const float offset =
            std::clamp(snapped[axis], std::min(0.0f, -half - mins[axis]), std::max(0.0f, half - maxs[axis]));
        mins[axis] += offset;
        maxs[axis] += offset;
    }
    else
    {
        // Shafts snap the new far side itself, not the distance, so that side lands on the grid.
        snapped[axis] = maxs[axis] + distance;
        viewport->SnapToGrid(snapped, window->GridStep());
        // A shrink stops at one grid step, and leaves a box already thinner than that as it is: a flat
        // or inverted box would flatten or turn inside out what is fitted into it.
        const float lowest = std::min(maxs[axis], mins[axis] + step);
        // The upper bound is never below the current far side, so a box already past the world's
        // edge is not pulled in. Mins 0, maxs 64 and step 16 allow a far side from 16 to max(half,
        // 64).
        maxs[axis] = std::clamp(snapped[axis], lowest, std::max({half, maxs[axis], lowest}));
    }
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    // An unchanged box ends the step without touching the selection.
    if (mins == box->m_vMins && maxs == box->m_vMaxs)
        return;
    const BBox oldBox = {3, box->m_vMins, box->m_vMaxs};
    box->m_vMins = mins;
    box->m_vMaxs = maxs;
    // The vertex tool moves the box alone; otherwise every selected object is fitted from the old
    // box to the new one.
    if (window->ActiveToolId() == QTE_DocumentWindowLink::TOOL_VERTEX)
        return;
    for (QTE_SelectableObject* object : document->m_Selection)
        object->FitToBox(box, oldBox);
}
