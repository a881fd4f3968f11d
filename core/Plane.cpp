/*
 * Plane helpers for intersecting three planes through a matrix inverse, point-to-plane distance,
 * ray-plane hit parameter and normalising with a fallback.
 */
#include "core/Plane.h"

#include "core/Matrix4.h"

#include <cmath>

namespace
{
// Below this the ray counts as parallel to the plane.
constexpr float PARALLEL_EPSILON = 0.0001f;
} // namespace

bool QTE_IntersectThreePlanes(const Plane& a, const Plane& b, const Plane& c, Vector& point)
{
    // Columns (normal, −dist) of the three planes and (0, 0, 0, 1): the inverse's bottom row holds
    // the negated common point.
    Matrix4 planes = {{
        a.normal.x, a.normal.y, a.normal.z, -a.dist, //
        b.normal.x, b.normal.y, b.normal.z, -b.dist, //
        c.normal.x, c.normal.y, c.normal.z, -c.dist, //
        0.0f, 0.0f, 0.0f, 1.0f,                      //
    }};
    Matrix4 inverse;
    // A singular matrix means the normals lie in one plane, so there is no single point and point
    // is left as it was.
    if (!QTE_InvertMatrix4(planes, inverse))
        return false;
    point.Set(-inverse.m[3], -inverse.m[7], -inverse.m[11]);
    return true;
}

float QTE_PointPlaneDistance(const Vector& point, const Plane& plane)
{
    // The dot product is summed in double to cut rounding before it returns to float.
    double dot = static_cast<double>(plane.normal.x) * point.x +
                 static_cast<double>(plane.normal.y) * point.y +
                 static_cast<double>(plane.normal.z) * point.z;
    // Dividing by the normal's length makes the distance right for any normal: normal (0,0,2),
    // dist 2, point z = 3 gives (6 − 2) / 2 = 2.
    float length = static_cast<float>(sqrt(plane.normal.Dot(plane.normal)));
    return (static_cast<float>(dot) - plane.dist) / length;
}

float QTE_RayPlaneIntersect(const Plane& plane, const Vector& origin, const Vector& direction)
{
    // t = −(n·o + d) / (n·dir): normal (0,0,1), dist −5 (plane z = 5), origin z = 0, direction
    // (0,0,1) gives −5 / −1 = 5.
    float numerator = plane.normal.Dot(origin) + plane.dist;
    float denominator = -plane.normal.Dot(direction);
    if (fabsf(denominator) <= PARALLEL_EPSILON)
        return -1.0f;
    return numerator / denominator;
}

Vector NormalizeOrUp(const Vector& v)
{
    float length = std::sqrt(v.Dot(v));
    // Only an exact zero length falls back; tiny vectors are still divided.
    return length == 0.0f ? Vector(0, 0, 1) : v / length;
}
