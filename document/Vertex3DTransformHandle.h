#pragma once

#include "core/common/Vector.h"
#include "document/SelectableObject.h"

// The bar each arm of a transform handle is drawn with, along y and 50 units long: a square prism of
// half-width 2.8125 from y = -10 to 10, widening at each end to half-width 5 at |y| = 25, with square
// caps. 28 triangles wound counter-clockwise seen from outside, each vertex carrying its face's outward
// unit normal.
struct QTE_HandleBarMesh
{
    static constexpr int TRIANGLE_COUNT = 28;
    static constexpr int VERTEX_COUNT = TRIANGLE_COUNT * 3;

    Vector vertices[VERTEX_COUNT];
    Vector normals[VERTEX_COUNT];
};

const QTE_HandleBarMesh& QTE_GetHandleBarMesh();

// The marker a brush shows at each vertex and edge middle in the 3D views while the vertex tool is
// active: red, green and blue bars along x, y and z crossing at the centre of its bounds, lit from the
// camera, each arm 25 units long. The document keeps pools of them that brushes place every frame.
class QTE_Vertex3DTransformHandle : public QTE_SelectableObject
{
public:
    // Nothing in a 2D view. Lighting ends off and front faces are culled again afterwards, as the views
    // draw the rest of the frame.
    void DrawTextured() override;
    // The three bars in the current colour, unlit.
    void DrawShape() override;
    // Bar i alone (0 x, 1 y, 2 z) in the current colour.
    void DrawPart(int i) override;
    int Role() override { return RO_EDITOR_OBJECT; }
};
