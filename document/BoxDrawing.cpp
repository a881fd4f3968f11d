/*
 * Draws axis-aligned boxes with immediate-mode GL, given only their min and max corners. Each
 * corner comes from a three-bit index that picks min or max on each axis. The edge table pairs
 * these indices into the twelve outline lines, and the side table groups them into six quads. When
 * a colour is given, each quad is shaded by how its normal faces one fixed light. Each call opens
 * and closes its own glBegin/glEnd pair.
 */
#include "document/BoxDrawing.h"

#include "engine/GLEntryPoints.h"

#include "core/Plane.h"

#include <algorithm>

namespace
{
struct BoxSide
{
    // Only the shading uses this normal; the quad's winding comes from the corner order.
    Vector normal;
    // Indices into the corner table: bit 0 x max, bit 1 y max, bit 2 z max.
    int corners[4];
};

// Counter-clockwise seen from outside.
const BoxSide SIDES[6] = {{Vector(1, 0, 0), {1, 3, 7, 5}}, {Vector(-1, 0, 0), {0, 4, 6, 2}},
                          {Vector(0, 1, 0), {2, 6, 7, 3}}, {Vector(0, -1, 0), {0, 1, 5, 4}},
                          {Vector(0, 0, 1), {4, 5, 7, 6}}, {Vector(0, 0, -1), {0, 2, 3, 1}}};

// The two indices in each pair differ in one bit, so every edge runs along one axis: the first
// four along x, the next four along y, the last four along z.
constexpr int EDGES[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

Vector Corner(const Vector& mins, const Vector& maxs, int index)
{
    // For example, index 5 has bits 0 and 2 set and gives (maxs.x, mins.y, maxs.z).
    return Vector(index & 1 ? maxs.x : mins.x, index & 2 ? maxs.y : mins.y, index & 4 ? maxs.z : mins.z);
}

void Vertex(const Vector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

void Sides(const Vector& mins, const Vector& maxs, const Vector* color)
{
    // From above, in front and to the side, so that no two visible sides look alike.
    const Vector light = NormalizeOrUp(Vector(0.3f, 0.5f, 0.8f));
    glBegin(GL_QUADS);
    for (const BoxSide& side : SIDES)
    {
        // With no colour, no glColor call is made, so all six sides take whatever GL colour is
        // current.
        if (color)
        {
            // The clamp stops sides facing away from the light from going dark, and the added 0.5
            // keeps them half bright. The brightness therefore runs from 0.5 to 1.5; the -z side,
            // for example, gets 0 + 0.5.
            float brightness = std::clamp(side.normal.Dot(light), 0.0f, 1.0f) + 0.5f;
            Vector shaded = *color * brightness;
            glColor3f(shaded.x, shaded.y, shaded.z);
        }
        for (int corner : side.corners)
            Vertex(Corner(mins, maxs, corner));
    }
    glEnd();
}
} // namespace

void DrawBoxOutline(const Vector& mins, const Vector& maxs, const Vector& color)
{
    // The colour is set once before glBegin, so all 24 vertices share it.
    glColor3f(color.x, color.y, color.z);
    glBegin(GL_LINES);
    for (const auto& edge : EDGES)
    {
        Vertex(Corner(mins, maxs, edge[0]));
        Vertex(Corner(mins, maxs, edge[1]));
    }
    glEnd();
}

void DrawShadedBox(const Vector& mins, const Vector& maxs, const Vector& color)
{
    Sides(mins, maxs, &color);
}

void DrawSolidBox(const Vector& mins, const Vector& maxs)
{
    Sides(mins, maxs, nullptr);
}
