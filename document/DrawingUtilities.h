#pragma once

#include "core/BBox.h"
#include "core/common/Vector.h"

#include <array>

class QTE_DocumentViewport;

// Boxes, lines, circles and camera-facing sprites drawn with GL 1.1 in the current model-view. Boxes are
// axis-aligned, given by their minimum and maximum corners; their faces wind clockwise seen from outside,
// which is what survives the views' culling of counter-clockwise faces. Each function changes only the
// GL state its comment names, and restores what it names.

// The twelve edges as line vertex pairs: the bottom rectangle, the top one, then the four uprights.
std::array<Vector, 24> BuildBoxEdges(const Vector& mins, const Vector& maxs);
// A cross along the diagonals of a 2D view's screen axes through the centre, as two line vertex pairs:
// each end arm units from it on both axes.
std::array<Vector, 4> BuildCentreCross(const Vector& centre, float arm, int axisX, int axisY);
// The six faces as quads for vertex arrays: bottom, top, x minimum, x maximum, y minimum, y maximum.
std::array<Vector, 24> BuildBoxQuads(const BBox& box);

// The six faces, each in the colour scaled by its light: 0.5 facing -x, -y or -z, 1.5 facing +x or
// +y, 1.2 facing +z. Sets the colour.
void DrawShadedBox(const Vector& mins, const Vector& maxs, const Vector& color);
// The six faces in the current colour.
void DrawSolidBox(const Vector& mins, const Vector& maxs);
// The edges in the colour, pulled toward the viewer by a polygon offset of -11, -11. Sets the colour and
// the polygon offset; polygon offset fill and the vertex array end switched off.
void DrawBoxOutline(const Vector& mins, const Vector& maxs, const Vector& color);
// The outline dashed 8 pixels on, 8 off. Sets the line stipple pattern as well; stippling ends off.
void DrawBoxOutlineStippled(const Vector& mins, const Vector& maxs, const Vector& color);
// The quads of BuildBoxQuads in the current colour; the vertex array ends switched off.
void DrawBoxQuads(const Vector& mins, const Vector& maxs);
// One segment in the colour. Sets the colour.
void DrawLine(const Vector& from, const Vector& to, const Vector& color);
// A circle of 128 points, the last repeating the first, in the plane of world axes a and b at the
// centre's coordinate on axis c. Sets the colour; the vertex array ends switched off.
void DrawCircle(const Vector& centre, float radius, const Vector& color, int a, int b, int c);
// The "GenericCircle" texture on a square facing the viewport's viewer, size in pixels of a 2D view at
// its zoom. Binds the texture, leaves texturing on, sets white, blending with (1, 1 - source alpha)
// and switches blending off and face culling on after the quad.
void DrawBillboard(const Vector& position, const Vector& size, const QTE_DocumentViewport* viewport);

// While one lives, box outlines are gathered instead of drawn, and go down together, in the order they
// were given and each in its own colour, at QTE_DrawGatheredBoxes or its end: one draw instead of one
// for each of hundreds of point entities in a wireframe view. Whoever draws anything else while it lives
// draws what was gathered first. Only the first of nested ones gathers.
class QTE_BoxGathering
{
public:
    QTE_BoxGathering();
    ~QTE_BoxGathering();
    QTE_BoxGathering(const QTE_BoxGathering&) = delete;
    QTE_BoxGathering& operator=(const QTE_BoxGathering&) = delete;

private:
    bool m_bGathering = false;
};
// Draws the boxes gathered so far; nothing when none are.
void QTE_DrawGatheredBoxes();
