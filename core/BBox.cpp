/*
 * Point and overlap tests compare component by component over the box's dims; the min/max helpers
 * always use all three components.
 */
#include "core/BBox.h"

#include <algorithm>
#include <cmath>

bool QTE_PointInBox(const BBox& box, const Vector& point)
{
    for (int i = 0; i < box.dims; ++i)
    {
        // Written as a negated conjunction, so a NaN component counts as outside.
        if (!(box.mins[i] < point[i] && point[i] < box.maxs[i]))
            return false;
    }
    return true;
}

bool QTE_PointInBoxInclusive(const BBox& box, const Vector& point)
{
    for (int i = 0; i < box.dims; ++i)
    {
        if (!(box.mins[i] <= point[i] && point[i] <= box.maxs[i]))
            return false;
    }
    return true;
}

void QTE_VecMin(const Vector& point, Vector& mins)
{
    for (int i = 0; i < 3; ++i)
    {
        if (point[i] < mins[i])
            mins[i] = point[i];
    }
}

void QTE_VecMax(const Vector& point, Vector& maxs)
{
    for (int i = 0; i < 3; ++i)
    {
        if (point[i] > maxs[i])
            maxs[i] = point[i];
    }
}

bool QTE_BoxesOverlap(const BBox& a, const BBox& b)
{
    // A 2-dimension box against a 3-dimension one compares x and y only.
    int dims = std::min(a.dims, b.dims);
    for (int i = 0; i < dims; ++i)
    {
        if (!(a.maxs[i] > b.mins[i] && a.mins[i] < b.maxs[i]))
            return false;
    }
    return true;
}

float QTE_HalfDistance(const Vector& a, const Vector& b)
{
    Vector d = b - a;
    // Corners (0,0,0) and (2,0,0) give 1.
    return sqrtf(d.Dot(d)) * 0.5f;
}
