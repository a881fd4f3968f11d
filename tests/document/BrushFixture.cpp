/*
 * Builds test brushes from planes and measures them. PlaneBrush makes faces that carry only a
 * plane and no vertices, BuiltBrush then runs BuildFromPlanes and CalcBounds on them, and BoxBrush
 * feeds BuiltBrush the six planes from BoxPlanes. BrushVolume integrates over the finished
 * polygons.
 */
#include "tests/document/BrushFixture.h"

#include "document/MapFace.h"

#include <cmath>

void BoxPlanes(const Vector& mins, const Vector& maxs, Plane planes[6])
{
    // Each plane is a normal and a distance; the -x face has normal -x, so its distance is
    // -mins.x, for example -8 for mins.x = 8.
    planes[0] = {Vector(1, 0, 0), maxs.x};
    planes[1] = {Vector(-1, 0, 0), -mins.x};
    planes[2] = {Vector(0, 1, 0), maxs.y};
    planes[3] = {Vector(0, -1, 0), -mins.y};
    planes[4] = {Vector(0, 0, 1), maxs.z};
    planes[5] = {Vector(0, 0, -1), -mins.z};
}

std::unique_ptr<QTE_BrushObject> PlaneBrush(QTE_DocTexture* texture, std::initializer_list<Plane> planes)
{
    auto brush = std::make_unique<QTE_BrushObject>();
    for (const Plane& plane : planes)
    {
        // Zero vertices: the polygon comes only from BuildFromPlanes.
        QTE_MapFace* face = new QTE_MapFace(0, texture, brush.get());
        face->m_Plane = plane;
        brush->AddFace(face);
    }
    return brush;
}

std::unique_ptr<QTE_BrushObject> BuiltBrush(QTE_DocTexture* texture, std::initializer_list<Plane> planes)
{
    auto brush = PlaneBrush(texture, planes);
    // Polygons and handles come first, then the bounds from the new vertices.
    brush->BuildFromPlanes();
    brush->CalcBounds();
    return brush;
}

std::unique_ptr<QTE_BrushObject> BoxBrush(QTE_DocTexture* texture, const Vector& mins, const Vector& maxs)
{
    Plane p[6];
    BoxPlanes(mins, maxs, p);
    return BuiltBrush(texture, {p[0], p[1], p[2], p[3], p[4], p[5]});
}

double BrushVolume(const QTE_BrushObject& brush)
{
    // Divergence theorem over the polygons: each face adds (area vector · a point of it) / 3. The
    // polygons share one winding direction, so the sign of the sum is the same for every face.
    double sum = 0.0;
    for (const QTE_MapFace* face : brush.m_Faces)
    {
        double ax = 0, ay = 0, az = 0;
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            const Vector& a = face->m_pVertices[i];
            const Vector& b = face->m_pVertices[(i + 1) % face->m_iVertexCount];
            // Sums the cross products of consecutive vertices, which together give twice the
            // polygon's area vector.
            ax += double(a.y) * b.z - double(a.z) * b.y;
            ay += double(a.z) * b.x - double(a.x) * b.z;
            az += double(a.x) * b.y - double(a.y) * b.x;
        }
        const Vector& p = face->m_pVertices[0];
        // For a cube from 0 to 64, the +x face has area 4096 along x and a point at x = 64, giving
        // 4096 × 64 / 3; the three faces through the origin add 0, so the sum is 64³.
        sum += 0.5 * (ax * p.x + ay * p.y + az * p.z) / 3.0;
    }
    // fabs makes the result the same whichever way the polygons wind.
    return std::fabs(sum);
}
