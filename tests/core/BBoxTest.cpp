/*
 * Pins the bounding box helpers: strict and inclusive point containment, overlap between boxes
 * that may compare different numbers of axes, and the helpers that grow bounds and halve
 * distances. The containment and overlap tests each walk a table of cases and report the box
 * dimension and point on failure. The dims field decides how many axes are compared, so a 2D box
 * ignores z and a 0D box contains and overlaps everything.
 */
#include "core/BBox.h"

#include <gtest/gtest.h>

namespace
{
// box3 spans 0 to 10 on all three axes; box2 has zero z extent, so any strict test on its z would
// always fail.
const BBox box3{3, Vector(0, 0, 0), Vector(10, 10, 10)};
const BBox box2{2, Vector(0, 0, 0), Vector(10, 10, 0)};

struct Case
{
    const BBox* box;
    Vector point;
    bool inside;
};
} // namespace

TEST(BBox, PointInBoxIsStrictOnBothSides)
{
    // A 0D box compares no axes, so even a point at z 1e9 counts as inside.
    const BBox box0{0, Vector(0, 0, 0), Vector(0, 0, 0)};
    const Case cases[] = {
        {&box3, {5, 5, 5}, true},   {&box3, {0, 5, 5}, false},      {&box3, {5, 10, 5}, false},
        {&box3, {5, 5, 10}, false}, {&box3, {5, 5, -1}, false},     {&box3, {0.001f, 9.999f, 5}, true},
        {&box2, {5, 5, 100}, true}, // a 2D box looks at x and y only
        {&box2, {5, 10, 5}, false}, {&box0, {-50, 50, 1e9f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTE_PointInBox(*c.box, c.point), c.inside)
            << c.box->dims << "D " << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(BBox, PointInBoxInclusiveCountsPointsOnTheFacesAsInside)
{
    const Case cases[] = {
        {&box3, {5, 5, 5}, true},        {&box3, {0, 5, 5}, true},        {&box3, {10, 10, 10}, true},
        {&box3, {-0.001f, 5, 5}, false}, {&box3, {5, 10.001f, 5}, false}, {&box2, {10, 0, 100}, true},
        {&box2, {5, 11, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTE_PointInBoxInclusive(*c.box, c.point), c.inside)
            << c.box->dims << "D " << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(BBox, BoxesOverlapOnSharedDimensions)
{
    struct Case
    {
        BBox a, b;
        bool overlap;
    };
    const Case cases[] = {
        {{3, {0, 0, 0}, {10, 10, 10}}, {3, {5, 5, 5}, {15, 15, 15}}, true},
        {{3, {0, 0, 0}, {10, 10, 10}}, {3, {10, 0, 0}, {20, 10, 10}}, false}, // touching faces
        {{3, {0, 0, 0}, {10, 10, 10}}, {3, {-5, -5, -20}, {-0.0f, 5, 5}}, false},
        {{3, {0, 0, 0}, {10, 10, 10}}, {3, {2, 2, 20}, {8, 8, 30}}, false}, // apart on z only
        {{2, {0, 0, 0}, {10, 10, 0}}, {3, {2, 2, 20}, {8, 8, 30}}, true},   // z not looked at
        {{3, {2, 2, 20}, {8, 8, 30}}, {2, {0, 0, 0}, {10, 10, 0}}, true},
        {{3, {0, 0, 0}, {10, 10, 10}}, {3, {1, 1, 1}, {2, 2, 2}}, true}, // one inside the other
        {{0, {0, 0, 0}, {0, 0, 0}}, {3, {100, 100, 100}, {200, 200, 200}}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(QTE_BoxesOverlap(c.a, c.b), c.overlap) << c.b.mins.x << " " << c.b.mins.z;
        // Overlap must be symmetric, so each case is checked in both orders; the case whose max x
        // is -0.0f only touches the other box at x 0 and is expected apart.
        EXPECT_EQ(QTE_BoxesOverlap(c.b, c.a), c.overlap) << "swapped " << c.b.mins.x << " " << c.b.mins.z;
    }
}

TEST(BBox, GrowingBoundsAndHalfDistance)
{
    // The bounds start inverted at plus and minus 1e9 so the first point replaces every component;
    // QTE_VecMin and QTE_VecMax take the point first and update their second argument in place.
    Vector mins(1e9f, 1e9f, 1e9f);
    Vector maxs(-1e9f, -1e9f, -1e9f);
    const Vector points[] = {{1, -2, 3}, {-4, 5, 0}, {2, 2, -6}};
    for (const Vector& p : points)
    {
        QTE_VecMin(p, mins);
        QTE_VecMax(p, maxs);
    }
    EXPECT_TRUE(mins == Vector(-4, -2, -6));
    EXPECT_TRUE(maxs == Vector(2, 5, 3));

    // Half distance is half the Euclidean length: from (0,0,0) to (6,8,0) is 10, giving 5; from
    // (1,1,1) to (1,1,-3) is 4, giving 2.
    EXPECT_FLOAT_EQ(QTE_HalfDistance(Vector(0, 0, 0), Vector(6, 8, 0)), 5.0f);
    EXPECT_FLOAT_EQ(QTE_HalfDistance(Vector(1, 1, 1), Vector(1, 1, -3)), 2.0f);
}
