#pragma once

#include "core/common/Vector.h"

#include <cmath>

// A point or direction in double precision: the numbers a map file gives for a plane, and the working
// coordinates of building a brush from its planes, where single precision loses the thin faces.
struct PreciseVector
{
    double x = 0, y = 0, z = 0;

    PreciseVector() = default;
    PreciseVector(double px, double py, double pz) : x(px), y(py), z(pz) {}
    explicit PreciseVector(const Vector& v) : x(v.x), y(v.y), z(v.z) {}

    double& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
    double operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }

    PreciseVector operator-() const { return {-x, -y, -z}; }
    PreciseVector operator+(const PreciseVector& v) const { return {x + v.x, y + v.y, z + v.z}; }
    PreciseVector operator-(const PreciseVector& v) const { return {x - v.x, y - v.y, z - v.z}; }
    PreciseVector operator*(double s) const { return {x * s, y * s, z * s}; }
    bool operator==(const PreciseVector& v) const { return x == v.x && y == v.y && z == v.z; }

    double Dot(const PreciseVector& v) const { return x * v.x + y * v.y + z * v.z; }
    PreciseVector Cross(const PreciseVector& v) const
    {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    double Length() const { return std::sqrt(Dot(*this)); }
    // Rounded to the nearest floats.
    Vector ToVector() const
    {
        return Vector(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
};

// normal · p = dist with a unit normal, in double precision.
struct PrecisePlane
{
    PreciseVector normal;
    double dist = 0;

    double Distance(const PreciseVector& point) const { return normal.Dot(point) - dist; }
};

// The plane through three points as a map face gives them: normal along (p0 − p1) × (p2 − p1). False,
// with the plane untouched, when the points lie on one line. A zero component or distance is +0 whichever
// three points of the plane give it, and in whatever order: one plane, one stored normal (adding +0 turns
// -0 into +0 and leaves every other number as it is).
inline bool PlaneThroughPoints(const PreciseVector& p0, const PreciseVector& p1, const PreciseVector& p2,
                               PrecisePlane* plane)
{
    PreciseVector normal = (p0 - p1).Cross(p2 - p1);
    double length = normal.Length();
    if (!(length > 0) || !std::isfinite(length))
        return false;
    plane->normal = PreciseVector(normal.x / length + 0.0, normal.y / length + 0.0, normal.z / length + 0.0);
    plane->dist = p1.Dot(plane->normal) + 0.0;
    return true;
}
