/*
 * Rotates 2D points by degrees with exact shortcuts for right angles, and rotates 3D points about
 * an origin by three successive axis rotations.
 */
#include "core/Rotation.h"

#include <cmath>

namespace
{
// Degrees to radians as the rotation has always used it: a short decimal, not π/180 in full.
constexpr double DEGREES_TO_RADIANS = 0.0174533;
} // namespace

void QTE_Rotate2D(float& outX, float& outY, float x, float y, double angleDegrees)
{
    // The origin stays the origin; this also skips the atan2 of (0, 0).
    if (x == 0.0f && y == 0.0f)
    {
        outX = 0.0f;
        outY = 0.0f;
    }
    else if (angleDegrees == 0.0 || angleDegrees == 360.0)
    {
        outX = x;
        outY = y;
    }
    else if (angleDegrees == 90.0)
    {
        // 90°: (x, y) becomes (−y, x), so (1, 0) goes to (0, 1) exactly.
        outX = -y;
        outY = x;
    }
    else if (angleDegrees == 180.0)
    {
        outX = -x;
        outY = -y;
    }
    else if (angleDegrees == 270.0)
    {
        outX = y;
        outY = -x;
    }
    else
    {
        // Any other angle goes through polar form: 45° takes (1, 0) to about (0.7071, 0.7071),
        // slightly off because of the short radian factor.
        double radius = hypot(x, y);
        double theta = atan2(y, x) + angleDegrees * DEGREES_TO_RADIANS;
        outX = static_cast<float>(radius * cos(theta));
        outY = static_cast<float>(radius * sin(theta));
    }
}

void QTE_RotatePoints(const Vector& origin, const Vector& angles, Vector* points, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Rotated relative to origin, then shifted back below.
        Vector p = points[i] - origin;
        if (angles.x != 0.0f)
            QTE_Rotate2D(p.y, p.z, p.y, p.z, angles.x);
        if (angles.y != 0.0f)
            QTE_Rotate2D(p.x, p.z, p.x, p.z, angles.y);
        if (angles.z != 0.0f)
            QTE_Rotate2D(p.x, p.y, p.x, p.y, angles.z);
        points[i] = p + origin;
    }
}
