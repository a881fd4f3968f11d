/*
 * Draws the vertex transform handle as three copies of one bar mesh, turned onto x, y and z around
 * the centre of its bounds. The mesh is built from four square sections by MeshBuilder, once, on
 * the first call of QTE_GetHandleBarMesh. DrawTextured adds per-arm colours and camera lighting in
 * 3D views. DrawShape and DrawPart draw the same geometry in whatever colour the caller has set.
 */
#include "engine/GLEntryPoints.h"

#include "document/Vertex3DTransformHandle.h"

#include "core/ModelLighting.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/ViewAxes.h"

#include <cmath>

namespace
{
constexpr float PRISM_HALF_WIDTH = 2.8125f;
constexpr float PRISM_HALF_LENGTH = 10.0f;
constexpr float END_HALF_WIDTH = 5.0f;
constexpr float HALF_LENGTH = 25.0f;

struct MeshBuilder
{
    QTE_HandleBarMesh& mesh;
    int count = 0;

    // The triangle's own normal goes to its three vertices.
    void Triangle(const Vector& a, const Vector& b, const Vector& c)
    {
        // The cross product of the two edges from a, with the corners counter-clockwise, points
        // outward; it is then scaled to unit length.
        Vector normal = (b - a).Cross(c - a);
        normal = normal / std::sqrt(normal.Dot(normal));
        for (const Vector* v : {&a, &b, &c})
        {
            mesh.vertices[count] = *v;
            mesh.normals[count] = normal;
            ++count;
        }
    }
    // Corners counter-clockwise seen from outside.
    void Quad(const Vector& a, const Vector& b, const Vector& c, const Vector& d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// The square section at y, corners counter-clockwise seen from +y.
struct Section
{
    Vector corners[4];

    Section(float y, float halfWidth)
        : corners{Vector(halfWidth, y, halfWidth), Vector(halfWidth, y, -halfWidth),
                  Vector(-halfWidth, y, -halfWidth), Vector(-halfWidth, y, halfWidth)}
    {
    }
};

QTE_HandleBarMesh BuildBarMesh()
{
    QTE_HandleBarMesh mesh;
    MeshBuilder builder{mesh};
    const Section sections[4] = {
        Section(-HALF_LENGTH, END_HALF_WIDTH), Section(-PRISM_HALF_LENGTH, PRISM_HALF_WIDTH),
        Section(PRISM_HALF_LENGTH, PRISM_HALF_WIDTH), Section(HALF_LENGTH, END_HALF_WIDTH)};
    // Three bands of four side quads plus two caps make 14 quads, which is 28 triangles and 84
    // vertices, exactly TRIANGLE_COUNT and VERTEX_COUNT.
    for (int s = 0; s < 3; ++s)
    {
        const Vector* low = sections[s].corners;
        const Vector* high = sections[s + 1].corners;
        for (int k = 0; k < 4; ++k)
            builder.Quad(low[k], low[(k + 1) % 4], high[(k + 1) % 4], high[k]);
    }
    const Vector* bottom = sections[0].corners;
    // The bottom cap takes its corners in reverse so that it faces -y; the top cap, in section
    // order, faces +y.
    builder.Quad(bottom[0], bottom[3], bottom[2], bottom[1]);
    const Vector* top = sections[3].corners;
    builder.Quad(top[0], top[1], top[2], top[3]);
    return mesh;
}

void DrawBar()
{
    const QTE_HandleBarMesh& mesh = QTE_GetHandleBarMesh();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.vertices);
    glNormalPointer(GL_FLOAT, 0, mesh.normals);
    glDrawArrays(GL_TRIANGLES, 0, QTE_HandleBarMesh::VERTEX_COUNT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The model-view moves onto the handle with the first bar along x, at half size.
void PlaceFirstArm(const Vector& centre)
{
    glTranslatef(centre.x, centre.y, centre.z);
    // Turning 90 degrees about z lays the y-long bar along x; halving makes the 50-unit bar span
    // 25 units.
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glScalef(0.5f, 0.5f, 0.5f);
}

// From the previous arm onto the next: x to y, then y to z.
void NextArm(int arm)
{
    // Arm 1 adds another 90 degrees about z, a half turn in all, which puts the bar back on y. Arm
    // 2 then turns 90 degrees about x, which takes y to z.
    if (arm == 1)
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    else
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
}
} // namespace

const QTE_HandleBarMesh& QTE_GetHandleBarMesh()
{
    static const QTE_HandleBarMesh mesh = BuildBarMesh();
    return mesh;
}

void QTE_Vertex3DTransformHandle::DrawTextured()
{
    // A null document or viewport counts as a 3D view, since QTE_GetViewAxes reports 2D only for a
    // real 2D viewport.
    const QTE_DocumentViewport* viewport = m_pDocument ? m_pDocument->m_pCurrentViewport : nullptr;
    if (QTE_GetViewAxes(viewport).twoD)
        return;
    static constexpr float ARM_COLOURS[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Without a viewport, the light sits at the world origin.
    QTE_EnableModelLighting(viewport ? viewport->CameraPosition() : Vector());
    glEnable(GL_DEPTH_TEST);
    glPushMatrix();
    PlaceFirstArm(BoundsCentre());
    for (int arm = 0; arm < 3; ++arm)
    {
        if (arm > 0)
            NextArm(arm);
        glColor3fv(ARM_COLOURS[arm]);
        DrawBar();
    }
    glPopMatrix();
    QTE_DisableModelLighting();
    // The lighting chose back faces; the views cull front ones.
    glCullFace(GL_FRONT);
}

void QTE_Vertex3DTransformHandle::DrawShape()
{
    glPushMatrix();
    PlaceFirstArm(BoundsCentre());
    for (int arm = 0; arm < 3; ++arm)
    {
        if (arm > 0)
            NextArm(arm);
        DrawBar();
    }
    glPopMatrix();
}

// Applies the same turns as the arm loop so that part i lies exactly on arm i; an index outside 0
// to 2 draws nothing.
void QTE_Vertex3DTransformHandle::DrawPart(int i)
{
    if (i < 0 || i >= 3)
        return;
    glPushMatrix();
    PlaceFirstArm(BoundsCentre());
    for (int arm = 1; arm <= i; ++arm)
        NextArm(arm);
    DrawBar();
    glPopMatrix();
}
