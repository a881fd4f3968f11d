#pragma once

#include "core/common/Vector.h"

// A plane as a normal and a distance. Two sign conventions are in use; each function says which one
// it reads.
struct Plane
{
    Vector normal;
    float dist;
};

// The common point of three planes read as normal · p + dist = 0. False, with point untouched, when
// they do not meet in exactly one point (their normals lie in one plane, parallel planes included).
bool QTE_IntersectThreePlanes(const Plane& a, const Plane& b, const Plane& c, Vector& point);
// Signed distance of the point from the plane read as normal · p = dist, for a normal of any length.
float QTE_PointPlaneDistance(const Vector& point, const Plane& plane);
// The ray parameter t of the hit with the plane read as normal · p + dist = 0, so that the hit is
// origin + t · direction; −1 for a ray parallel to the plane. Every negative t means no hit ahead.
float QTE_RayPlaneIntersect(const Plane& plane, const Vector& origin, const Vector& direction);
// Unit length; a zero vector becomes (0, 0, 1), the normal of a degenerate face.
Vector NormalizeOrUp(const Vector& v);
