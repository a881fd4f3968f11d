#include "document/Winding.h"

#include "core/ConsoleOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Written into the point count of a released winding.
constexpr int32_t FREED_WINDING_MARKER = static_cast<int32_t>(0xDEADDEADu);
// Half the edge of the base square: the float nearest to 32768·√3, so the square covers the world.
constexpr float BASE_POLY_HALF_SIZE = 56755.84f;
// Points closer than this to a clipping plane count as lying on it.
constexpr float ON_EPSILON = 0.01f;

enum
{
    SIDE_FRONT = 0,
    SIDE_BACK = 1,
    SIDE_ON = 2
};

// Unit length; a zero vector stays as it is.
void NormalizeOrKeep(Vector& v)
{
    float length = std::sqrt(v.Dot(v));
    if (length != 0.0f)
        v /= length;
}

bool IsFinitePlane(const Plane& plane)
{
    return std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) && std::isfinite(plane.normal.z) &&
           std::isfinite(plane.dist);
}
} // namespace

winding* NewWinding(int points)
{
    if (points > MAX_POINTS_ON_WINDING)
        QTE_FatalError("NewWinding: %i points", points);
    winding* w = static_cast<winding*>(calloc(1, sizeof(winding)));
    w->points = static_cast<Vector*>(calloc(points > 0 ? points : 1, sizeof(Vector)));
    return w;
}

void FreeWinding(winding* w)
{
    if (w->numpoints == FREED_WINDING_MARKER)
        QTE_FatalError("FreeWinding: freed a freed winding");
    w->numpoints = FREED_WINDING_MARKER;
    free(w->points);
    free(w);
}

bool BasePolyInto(const Plane& plane, winding* out)
{
    if (!IsFinitePlane(plane))
    {
        QTE_Printf("BasePolyForPlane: plane (%g %g %g) %g is not a number\n", plane.normal.x, plane.normal.y,
                   plane.normal.z, plane.dist);
        return false;
    }

    // The largest component; on a tie x wins over y and y over z.
    int axis = -1;
    float best = -65536.0f;
    for (int i = 0; i < 3; ++i)
    {
        float v = std::fabs(plane.normal[i]);
        if (v > best)
        {
            axis = i;
            best = v;
        }
    }
    if (axis == -1)
        QTE_FatalError("BasePolyForPlane: no axis found");

    Vector up = axis == 2 ? Vector(1, 0, 0) : Vector(0, 0, 1);
    VectorMA(up, -up.Dot(plane.normal), plane.normal, up);
    NormalizeOrKeep(up);

    Vector origin = plane.normal * plane.dist;
    Vector right = up.Cross(plane.normal);
    up *= BASE_POLY_HALF_SIZE;
    right *= BASE_POLY_HALF_SIZE;

    VectorSubtract(origin, right, out->points[0]);
    VectorAdd(out->points[0], up, out->points[0]);
    VectorAdd(origin, right, out->points[1]);
    VectorAdd(out->points[1], up, out->points[1]);
    VectorAdd(origin, right, out->points[2]);
    VectorSubtract(out->points[2], up, out->points[2]);
    VectorSubtract(origin, right, out->points[3]);
    VectorSubtract(out->points[3], up, out->points[3]);
    out->numpoints = 4;
    return true;
}

winding* BasePolyForPlane(const Plane& plane)
{
    winding* w = NewWinding(4);
    if (BasePolyInto(plane, w))
        return w;
    FreeWinding(w);
    return nullptr;
}

ClipResult ClipWindingInto(const winding& in, const Plane& plane, winding* out)
{
    if (!IsFinitePlane(plane))
    {
        QTE_Printf("ClipWinding: plane (%g %g %g) %g is not a number\n", plane.normal.x, plane.normal.y,
                   plane.normal.z, plane.dist);
        return ClipResult::Refused;
    }
    if (in.numpoints > MAX_CLIP_INPUT_POINTS)
    {
        QTE_Printf("ClipWinding: %i points are more than a cut can take\n", in.numpoints);
        return ClipResult::Refused;
    }

    // One more entry repeats the first point.
    float dists[MAX_POINTS_ON_WINDING + 1];
    int sides[MAX_POINTS_ON_WINDING + 1];
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < in.numpoints; ++i)
    {
        float d = in.points[i].Dot(plane.normal) - plane.dist;
        dists[i] = d;
        sides[i] = d > ON_EPSILON ? SIDE_FRONT : (d < -ON_EPSILON ? SIDE_BACK : SIDE_ON);
        ++counts[sides[i]];
    }
    sides[in.numpoints] = sides[0];
    dists[in.numpoints] = dists[0];

    if (counts[SIDE_FRONT] == 0 && counts[SIDE_BACK] == 0)
        return ClipResult::Kept;
    if (counts[SIDE_FRONT] == 0)
        return ClipResult::Gone;
    if (counts[SIDE_BACK] == 0)
        return ClipResult::Kept;

    int maxPoints = in.numpoints + CLIP_EXTRA_POINTS;
    out->numpoints = 0;
    // A convex input gains at most one point; more means the cut itself is broken.
    auto append = [out, maxPoints](const Vector& p)
    {
        if (out->numpoints >= maxPoints)
            QTE_FatalError("ClipWinding: points exceeded estimate");
        out->points[out->numpoints++] = p;
    };
    for (int i = 0; i < in.numpoints; ++i)
    {
        const Vector& p1 = in.points[i];
        if (sides[i] == SIDE_ON)
        {
            append(p1);
            continue;
        }
        if (sides[i] == SIDE_FRONT)
            append(p1);
        if (sides[i + 1] == SIDE_ON || sides[i + 1] == sides[i])
            continue;

        const Vector& p2 = in.points[(i + 1) % in.numpoints];
        float t = dists[i] / (dists[i] - dists[i + 1]);
        Vector mid;
        for (int j = 0; j < 3; ++j)
        {
            // Axial planes give the exact coordinate.
            if (plane.normal[j] == 1.0f)
                mid[j] = plane.dist;
            else if (plane.normal[j] == -1.0f)
                mid[j] = -plane.dist;
            else
                mid[j] = p1[j] + t * (p2[j] - p1[j]);
        }
        append(mid);
    }
    return ClipResult::Cut;
}

winding* ClipWinding(winding* in, const Plane& plane)
{
    Vector points[MAX_POINTS_ON_WINDING];
    winding cut{0, points};
    switch (ClipWindingInto(*in, plane, &cut))
    {
    case ClipResult::Kept:
        return in;
    case ClipResult::Cut:
        break;
    case ClipResult::Gone:
    case ClipResult::Refused:
        FreeWinding(in);
        return nullptr;
    }
    winding* out = NewWinding(in->numpoints + CLIP_EXTRA_POINTS);
    std::copy(cut.points, cut.points + cut.numpoints, out->points);
    out->numpoints = cut.numpoints;
    FreeWinding(in);
    return out;
}

void RemoveDuplicatePoints(winding* w, float tolerance)
{
    for (int i = 0; i < w->numpoints; ++i)
    {
        for (int j = i + 1; j < w->numpoints;)
        {
            Vector d;
            VectorSubtract(w->points[i], w->points[j], d);
            if (std::sqrt(d.Dot(d)) < tolerance)
            {
                for (int k = j; k < w->numpoints - 1; ++k)
                    w->points[k] = w->points[k + 1];
                --w->numpoints;
            }
            else
            {
                ++j;
            }
        }
    }
}
