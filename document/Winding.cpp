/*
 * Allocates, frees, builds and cuts convex double-precision windings. BasePolyInto makes the
 * starting square of a face plane, and ClipWindingInto keeps what lies in front of a cutting
 * plane. BasePolyForPlane and ClipWinding wrap these in heap windings, and ClipWinding frees its
 * input whenever its result differs from it. A released winding has a marker written into its
 * point count, which FreeWinding checks.
 */
#include "document/Winding.h"

#include "core/ConsoleOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Written into the point count of a released winding.
constexpr int32_t FREED_WINDING_MARKER = static_cast<int32_t>(0xDEADDEADu);
// Half the edge of the base square: more than 32768·√3, so the square covers the world whichever plane
// it lies in; a power of two, so that the corners of axial squares are exact.
constexpr double BASE_POLY_HALF_SIZE = 131072.0;

enum
{
    SIDE_FRONT = 0,
    SIDE_BACK = 1,
    SIDE_ON = 2
};

// Unit length; a zero vector stays as it is.
void NormalizeOrKeep(PreciseVector& v)
{
    double length = v.Length();
    if (length != 0.0)
        v = PreciseVector(v.x / length, v.y / length, v.z / length);
}

bool IsFinitePlane(const PrecisePlane& plane)
{
    return std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) && std::isfinite(plane.normal.z) &&
           std::isfinite(plane.dist);
}
} // namespace

// More than 128 points is fatal; a count of 0 or less still gets room for one point.
winding* NewWinding(int points)
{
    if (points > MAX_POINTS_ON_WINDING)
        QTE_FatalError("NewWinding: %i points", points);
    winding* w = static_cast<winding*>(calloc(1, sizeof(winding)));
    w->points = static_cast<PreciseVector*>(calloc(points > 0 ? points : 1, sizeof(PreciseVector)));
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

bool BasePolyInto(const PrecisePlane& plane, winding* out)
{
    if (!IsFinitePlane(plane))
    {
        QTE_Printf("BasePolyForPlane: plane (%g %g %g) %g is not a number\n", plane.normal.x, plane.normal.y,
                   plane.normal.z, plane.dist);
        return false;
    }

    // The largest component; on a tie x wins over y and y over z.
    int axis = -1;
    // Starts below every absolute value, so the first finite component is always taken and later
    // ones must be strictly larger.
    double best = -65536.0;
    for (int i = 0; i < 3; ++i)
    {
        double v = std::fabs(plane.normal[i]);
        if (v > best)
        {
            axis = i;
            best = v;
        }
    }
    if (axis == -1)
        QTE_FatalError("BasePolyForPlane: no axis found");

    // Up is world z, or world x when z dominates, so it is never the normal's main axis.
    // Projecting out its normal part keeps it in the plane. For the normal (0, 0, 1), up is (1, 0,
    // 0) and right is (0, -1, 0).
    PreciseVector up = axis == 2 ? PreciseVector(1, 0, 0) : PreciseVector(0, 0, 1);
    up = up - plane.normal * up.Dot(plane.normal);
    NormalizeOrKeep(up);

    // With a unit normal, this is the plane's point nearest the world origin.
    PreciseVector origin = plane.normal * plane.dist;
    PreciseVector right = up.Cross(plane.normal) * BASE_POLY_HALF_SIZE;
    up = up * BASE_POLY_HALF_SIZE;

    out->points[0] = origin - right + up;
    out->points[1] = origin + right + up;
    out->points[2] = origin + right - up;
    out->points[3] = origin - right - up;
    out->numpoints = 4;
    return true;
}

winding* BasePolyForPlane(const PrecisePlane& plane)
{
    winding* w = NewWinding(4);
    if (BasePolyInto(plane, w))
        return w;
    FreeWinding(w);
    return nullptr;
}

ClipResult ClipWindingInto(const winding& in, const PrecisePlane& plane, winding* out)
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
    double dists[MAX_POINTS_ON_WINDING + 1];
    int sides[MAX_POINTS_ON_WINDING + 1];
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < in.numpoints; ++i)
    {
        double d = plane.Distance(in.points[i]);
        dists[i] = d;
        // Each point is classed front, back or on by its signed distance, with a band of plus or
        // minus WINDING_ON_EPSILON counting as on.
        sides[i] = d > WINDING_ON_EPSILON ? SIDE_FRONT : (d < -WINDING_ON_EPSILON ? SIDE_BACK : SIDE_ON);
        ++counts[sides[i]];
    }
    // The repeated first entry lets the loop read entry i + 1 for the closing edge without
    // wrapping.
    sides[in.numpoints] = sides[0];
    dists[in.numpoints] = dists[0];

    // The order of these tests matters: a winding wholly on the plane is OnPlane, not Kept or
    // Gone. Points on the plane with all others behind give Gone; with all others in front, Kept.
    if (counts[SIDE_FRONT] == 0 && counts[SIDE_BACK] == 0)
        return ClipResult::OnPlane;
    if (counts[SIDE_FRONT] == 0)
        return ClipResult::Gone;
    if (counts[SIDE_BACK] == 0)
        return ClipResult::Kept;

    int maxPoints = in.numpoints + CLIP_EXTRA_POINTS;
    out->numpoints = 0;
    // A convex input gains at most one point; more means the cut itself is broken.
    auto append = [out, maxPoints](const PreciseVector& p)
    {
        if (out->numpoints >= maxPoints)
            QTE_FatalError("ClipWinding: points exceeded estimate");
        out->points[out->numpoints++] = p;
    };
    for (int i = 0; i < in.numpoints; ++i)
    {
        const PreciseVector& p1 = in.points[i];
        // A point on the plane is kept, and no split follows it, since its edge meets the plane at
        // that point.
        if (sides[i] == SIDE_ON)
        {
            append(p1);
            continue;
        }
        if (sides[i] == SIDE_FRONT)
            append(p1);
        // No split point is added when the next point is on the plane or on the same side.
        if (sides[i + 1] == SIDE_ON || sides[i + 1] == sides[i])
            continue;

        const PreciseVector& p2 = in.points[(i + 1) % in.numpoints];
        // This is the fraction along p1 to p2 where the distance reaches zero: distances 3 and -1
        // give 0.75.
        double t = dists[i] / (dists[i] - dists[i + 1]);
        PreciseVector mid;
        for (int j = 0; j < 3; ++j)
        {
            // Axial planes give the exact coordinate.
            if (plane.normal[j] == 1.0)
                mid[j] = plane.dist;
            else if (plane.normal[j] == -1.0)
                mid[j] = -plane.dist;
            else
                mid[j] = p1[j] + t * (p2[j] - p1[j]);
        }
        append(mid);
    }
    return ClipResult::Cut;
}

winding* ClipWinding(winding* in, const PrecisePlane& plane)
{
    // The cut goes into stack room of the full maximum and is copied into a heap winding sized for
    // the input's count plus CLIP_EXTRA_POINTS.
    PreciseVector points[MAX_POINTS_ON_WINDING];
    winding cut{0, points};
    switch (ClipWindingInto(*in, plane, &cut))
    {
    case ClipResult::Kept:
    case ClipResult::OnPlane:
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

// Each point is compared with every later one, and the tail is shifted down over each point that
// is close. j is not advanced after a removal, so the shifted point is tested too. With tolerance
// 0.1, the points A, A + 0.05 and B become A and B.
void RemoveDuplicatePoints(winding* w, double tolerance)
{
    for (int i = 0; i < w->numpoints; ++i)
    {
        for (int j = i + 1; j < w->numpoints;)
        {
            if ((w->points[i] - w->points[j]).Length() < tolerance)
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
