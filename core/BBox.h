#pragma once

#include "core/common/Vector.h"

// An axis-aligned box. The tests look at the first `dims` components only: 2 for a box on a view's
// two axes, 3 for a box in the world; a box with 0 dimensions overlaps everything.
struct BBox
{
    int dims = 0;
    Vector mins;
    Vector maxs;
};

// True when mins < point < maxs on each of the box's dimensions: a point on a face is outside.
bool QTE_PointInBox(const BBox& box, const Vector& point);
// True when mins <= point <= maxs on each of the box's dimensions: a point on a face is inside.
bool QTE_PointInBoxInclusive(const BBox& box, const Vector& point);
// Lowers each component of mins to the point's where the point's is smaller.
void QTE_VecMin(const Vector& point, Vector& mins);
// Raises each component of maxs to the point's where the point's is larger.
void QTE_VecMax(const Vector& point, Vector& maxs);
// True when the boxes overlap on each of the dimensions both have; boxes that only touch do not.
bool QTE_BoxesOverlap(const BBox& a, const BBox& b);
// Half the length of b − a: the radius of the box with those corners.
float QTE_HalfDistance(const Vector& a, const Vector& b);
