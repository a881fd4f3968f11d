#include "engine/GLEntryPoints.h"

#include "document/Gizmo3DScaleRender.h"

#include "core/BBox.h"
#include "core/EditorOptions.h"
#include "core/GridSnap.h"
#include "core/ModelLighting.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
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
    return {2.0f * s, 48.0f * s, 8.0f * s, 24.0f * s};
}

float Length(const Vector& v)
{
    return std::sqrt(v.Dot(v));
}

// Turns the arrow along +z onto the axis (0 x, 1 y, 2 z).
void TurnToAxis(int axis)
{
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
} // namespace

float QTE_3DGScaleRender::Size() const
{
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
    TurnToAxis(part % 3);
    if (part < 3)
        DrawHead(size);
    else
        DrawShaft(size);
    glPopMatrix();
}

void QTE_3DGScaleRender::Apply(const Vector& delta)
{
    const int part = m_pOwner->m_iActivePart;
    QTE_Document* document = m_pOwner->m_pDocument;
    const QTE_DocumentWindowLink* window = document->m_pWindow;
    if (part < 0 || part >= 6 || !window)
        return;
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    const int axis = part % 3;
    const BBox oldBox = {3, box->m_vMins, box->m_vMaxs};
    const float amount = Length(delta) * EditorOptions.m_flMouseSensivity;
    const float distance = Length(m_pOwner->Centre() - m_pOwner->CameraPosition());
    float step = static_cast<float>(QTE_SnapToGridStep(distance * amount * 0.01f, window->GridStep()));
    if (delta.x < 0.0f)
        step = -step;
    if (part < 3)
    {
        box->m_vMins[axis] += step;
        box->m_vMaxs[axis] += step;
    }
    else
    {
        // The far side stops one unit past the near one: a flat or inverted box would flatten or
        // turn inside out what is fitted into it.
        box->m_vMaxs[axis] = std::max(box->m_vMaxs[axis] + step, box->m_vMins[axis] + 1.0f);
    }
    if (window->ActiveToolId() == QTE_DocumentWindowLink::TOOL_VERTEX)
        return;
    for (QTE_SelectableObject* object : document->m_Selection)
        object->FitToBox(box, oldBox);
}
