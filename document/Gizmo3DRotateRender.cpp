/*
 * Draws the rotate gizmo as three unit tori placed on the box gizmo, and turns the selection when
 * a ring is dragged. PlaceOnBox sets the shared translation and scale, TurnToPart turns the XY
 * torus into each ring's plane, and DrawGizmoRing builds the torus. Every drawing method pushes
 * and pops the matrix around these calls, so the caller's model-view is left as it was.
 */
#include "engine/GLEntryPoints.h"

#include "document/Gizmo3DRotateRender.h"

#include "core/BBox.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr float TUBE_RADIUS = 0.06f;
constexpr int DRAWN_STEPS = 100;
constexpr int PART_STEPS = 20;
constexpr float RING_COLOURS[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Turns the XY ring into the plane of the part.
void TurnToPart(int part)
{
    // Part 1: -90 degrees about y sends (1,0,0) to (0,0,1), so the ring lies in YZ. Part 2 first
    // turns 90 about x, sending (0,1,0) to (0,0,1), so XY becomes XZ, which the y turn keeps.
    if (part >= 1)
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    if (part == 2)
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
}

void RingVertex(float tube, float ring)
{
    // Distance from the z axis: 1 on the tube's centre line, from 0.94 to 1.06 across the tube.
    const float across = TUBE_RADIUS * std::cos(tube) + 1.0f;
    glVertex3f(across * std::cos(ring), across * std::sin(ring), TUBE_RADIUS * std::sin(tube));
}
} // namespace

void DrawGizmoRing(int count, int n)
{
    const float tubeStep = 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
    const float ringStep = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    for (int i = 0; i < count; ++i)
    {
        const float first = (static_cast<float>(i) + 0.5f) * tubeStep;
        const float second = first + tubeStep;
        glBegin(GL_QUAD_STRIP);
        // j runs to n inclusive, so the last pair repeats angle 2π and closes the strip.
        for (int j = 0; j <= n; ++j)
        {
            const float ring = static_cast<float>(j) * ringStep;
            RingVertex(second, ring);
            RingVertex(first, ring);
        }
        glEnd();
    }
}

void QTE_3DGRotateRender::PlaceOnBox() const
{
    const QTE_BoxGizmo* box = m_pOwner->m_pDocument->m_pBoxGizmo;
    const Vector centre = m_pOwner->Centre();
    // The uniform scale also thickens the tube: a half-diagonal of 128 gives a ring radius of 128
    // and a tube radius of 7.68.
    const float radius = QTE_HalfDistance(box->m_vMins, box->m_vMaxs);
    glTranslatef(centre.x, centre.y, centre.z);
    glScalef(radius, radius, radius);
}

void QTE_3DGRotateRender::Draw()
{
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    PlaceOnBox();
    for (int part = 0; part < 3; ++part)
    {
        glColor3fv(RING_COLOURS[part]);
        glPushMatrix();
        TurnToPart(part);
        DrawGizmoRing(DRAWN_STEPS, DRAWN_STEPS);
        glPopMatrix();
    }
    glPopMatrix();
    glEnable(GL_CULL_FACE);
}

// No colour is set, so all three rings take the caller's current colour.
void QTE_3DGRotateRender::DrawPick()
{
    glPushMatrix();
    PlaceOnBox();
    for (int part = 0; part < 3; ++part)
    {
        glPushMatrix();
        TurnToPart(part);
        DrawGizmoRing(DRAWN_STEPS, DRAWN_STEPS);
        glPopMatrix();
    }
    glPopMatrix();
}

void QTE_3DGRotateRender::DrawPart(int part)
{
    if (part < 0 || part >= 3)
        return;
    glPushMatrix();
    PlaceOnBox();
    TurnToPart(part);
    DrawGizmoRing(PART_STEPS, PART_STEPS);
    glPopMatrix();
}

void QTE_3DGRotateRender::Apply(const Vector& delta)
{
    // The drag's length is the angle, and only x gives it its sign: delta (-3, 4, 0) turns by -5.
    float amount = std::sqrt(delta.Dot(delta));
    if (delta.x < 0.0f)
        amount = -amount;
    Vector angles;
    // Each part turns about the normal of its ring's plane. Any other value returns without
    // turning anything.
    switch (m_pOwner->m_iActivePart)
    {
    case 0:
        angles.z = amount;
        break;
    case 1:
        angles.x = amount;
        break;
    case 2:
        angles.y = amount;
        break;
    default:
        return;
    }
    const Vector centre = m_pOwner->Centre();
    for (QTE_SelectableObject* object : m_pOwner->m_pDocument->m_Selection)
        object->Rotate(centre, angles);
}
