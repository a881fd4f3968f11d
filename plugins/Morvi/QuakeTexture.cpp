/*
 * Derives Quake texture axes from a face's plane. Three points give the plane, the normal picks
 * one of six base S and T pairs, and those are turned by the rotation within the two components
 * they use and then divided by the scales. QuakeRotationFromAxis runs the turn backwards to
 * recover a rotation from a stored V axis.
 */
#include "plugins/Morvi/QuakeTexture.h"

#include "core/common/Vector.h"

#include <cmath>
#include <initializer_list>

namespace
{
struct BaseAxis
{
    Vector direction;
    Vector s;
    Vector t;
};

// Floor, ceiling, west, east, south and north walls.
const BaseAxis BASE_AXES[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// The first component that is not zero; z when x and y both are.
int FirstNonZero(const Vector& axis)
{
    if (axis.x != 0)
        return 0;
    if (axis.y != 0)
        return 1;
    return 2;
}

// The sine and cosine of the rotation; the right angles exactly, so that axes stay exact.
void RotationSineCosine(float rotation, float* sine, float* cosine)
{
    // Exact comparisons: only exactly 0, 90, 180 and 270 take the exact branches, so -90 or 360 go
    // through sinf and cosf.
    if (rotation == 0)
    {
        *sine = 0;
        *cosine = 1;
    }
    else if (rotation == 90)
    {
        *sine = 1;
        *cosine = 0;
    }
    else if (rotation == 180)
    {
        *sine = 0;
        *cosine = -1;
    }
    else if (rotation == 270)
    {
        *sine = -1;
        *cosine = 0;
    }
    else
    {
        float radians = rotation / 180.0f * 3.1415927f;
        *sine = sinf(radians);
        *cosine = cosf(radians);
    }
}
} // namespace

void QuakePlaneFromPoints(const Vector& p0, const Vector& p1, const Vector& p2, Vector* normal,
                          float* distance)
{
    // With p0 = (1,0,0), p1 = (0,0,0) and p2 = (0,1,0), this gives (0,0,1), so the order of the
    // points sets which way the normal faces.
    Vector n = (p0 - p1).Cross(p2 - p1);
    float length = std::sqrt(n.Dot(n));
    // Collinear points give a zero normal, which is kept, so the distance is 0.
    if (length != 0)
        n = Vector(n.x / length, n.y / length, n.z / length);
    *normal = n;
    *distance = p1.Dot(n);
}

void QuakeTextureAxisFromPlane(const Vector& normal, Vector* s, Vector* t)
{
    float best = 0;
    int row = 0;
    for (int i = 0; i < 6; ++i)
    {
        float d = normal.Dot(BASE_AXES[i].direction);
        // The strict comparison keeps the first of equal rows; a normal of (0.6, 0, 0.8) picks the
        // floor row.
        if (d > best)
        {
            best = d;
            row = i;
        }
    }
    *s = BASE_AXES[row].s;
    *t = BASE_AXES[row].t;
}

void QuakeTextureVecs(const Vector& normal, const float offset[2], float rotation, float scale[2], float u[4],
                      float v[4])
{
    Vector s;
    Vector t;
    QuakeTextureAxisFromPlane(normal, &s, &t);
    for (int i = 0; i < 2; ++i)
        if (scale[i] == 0)
            scale[i] = 1;

    float sine = 0;
    float cosine = 1;
    RotationSineCosine(rotation, &sine, &cosine);
    // On the floor, S (1,0,0) gives 0 and T (0,-1,0) gives 1, so the rotation turns x and y; on
    // the west wall it turns y and z.
    int sv = FirstNonZero(s);
    int tv = FirstNonZero(t);
    for (Vector* axis : {&s, &t})
    {
        float a = (*axis)[sv];
        float b = (*axis)[tv];
        (*axis)[sv] = cosine * a - sine * b;
        (*axis)[tv] = sine * a + cosine * b;
    }

    // Divided, not multiplied by the reciprocal, so that scales such as 0.3 give the exact quotient.
    for (int i = 0; i < 3; ++i)
    {
        u[i] = s[i] / scale[0];
        v[i] = t[i] / scale[1];
    }
    u[3] = offset[0];
    v[3] = offset[1];
}

float QuakeRotationFromAxis(const Vector& normal, const float vAxis[3])
{
    Vector s;
    Vector t;
    QuakeTextureAxisFromPlane(normal, &s, &t);
    // Floor, rotation 0: V is (0,-1,0) over its scale, atan2 gives -90, and adding 90 gives 0.
    return atan2f(vAxis[FirstNonZero(t)], vAxis[FirstNonZero(s)]) * 180.0f / 3.1415927410125732f + 90.0f;
}
