/*
 * Checks the plane helpers: the single point shared by three planes, the signed distance from a
 * point to a plane, and the ray parameter at a plane. The distance helper reads a plane as normal
 * · p = dist and divides by the normal's length. The intersection helpers read it as normal · p +
 * dist = 0. On failure the three-plane helper leaves its output alone, and the ray helper returns
 * −1.
 */
#include "core/Plane.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Plane, IntersectThreePlanes)
{
    struct Case
    {
        Plane a, b, c;
        Vector expected;
    };
    // Planes read as normal · p + dist = 0.
    const Case cases[] = {
        {{{1, 0, 0}, -1}, {{0, 1, 0}, -2}, {{0, 0, 1}, -3}, {1, 2, 3}},
        {{{0, 0, 1}, -3}, {{1, 0, 0}, -1}, {{0, 1, 0}, -2}, {1, 2, 3}}, // order does not matter
        {{{1, 1, 0}, -3}, {{1, -1, 0}, 1}, {{0, 0, 2}, -6}, {1, 2, 3}}, // normals of any length
        {{{-1, 0, 0}, 4}, {{0, -1, 0}, -5}, {{0, 0, 1}, 0}, {4, -5, 0}},
    };
    for (const Case& c : cases)
    {
        Vector p;
        // In the third case, x + y = 3 and x − y = −1 give x 1 and y 2, and 2z = 6 gives z 3.
        ASSERT_TRUE(QTE_IntersectThreePlanes(c.a, c.b, c.c, p));
        EXPECT_NEAR(p.x, c.expected.x, 1e-5);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5);
    }
}

TEST(Plane, PlanesWithoutSinglePointLeaveOutputUntouched)
{
    struct Case
    {
        const char* name;
        Plane a, b, c;
    };
    const Case cases[] = {
        {"three parallel", {{1, 0, 0}, -1}, {{1, 0, 0}, -2}, {{1, 0, 0}, -3}},
        {"two parallel", {{0, 1, 0}, -1}, {{1, 0, 0}, -2}, {{0, -2, 0}, 5}},
        {"one common line", {{1, 0, 0}, 0}, {{0, 1, 0}, 0}, {{1, 1, 0}, 0}},
        {"zero normal", {{0, 0, 0}, -1}, {{0, 1, 0}, -2}, {{0, 0, 1}, -3}},
    };
    for (const Case& c : cases)
    {
        // The output starts at (7,8,9), so any write on failure is caught.
        Vector p(7, 8, 9);
        EXPECT_FALSE(QTE_IntersectThreePlanes(c.a, c.b, c.c, p)) << c.name;
        EXPECT_TRUE(p == Vector(7, 8, 9)) << c.name;
    }
}

TEST(Plane, PointPlaneDistanceReadsNormalDotPointEqualsDist)
{
    struct Case
    {
        Vector point;
        Plane plane;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 5}, {{0, 0, 2}, 4}, 3}, // (10 − 4) / 2
        {{0, 0, 5}, {{0, 0, 1}, 4}, 1},
        {{3, 9, -2}, {{1, 0, 0}, 5}, -2},  // behind the plane
        {{1, 1, 0}, {{3, 4, 0}, 0}, 1.4f}, // (3 + 4) / 5
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(QTE_PointPlaneDistance(c.point, c.plane), c.distance);
}

TEST(Plane, RayPlaneIntersectReadsNormalDotPointPlusDistEqualsZero)
{
    struct Case
    {
        const char* name;
        Plane plane;
        Vector origin, direction;
        float t;
    };
    const Case cases[] = {
        {"hit ahead", {{0, 0, 1}, -10}, {0, 0, 0}, {0, 0, 1}, 10},
        {"hit with a long direction", {{0, 0, 1}, -10}, {0, 0, 0}, {0, 0, 2}, 5},
        {"hit from above", {{0, 0, 1}, 0}, {3, 4, 8}, {0, 0, -1}, 8},
        {"hit behind", {{0, 0, 1}, -10}, {0, 0, 12}, {0, 0, 1}, -2},
        {"hit exactly at -1", {{0, 0, 1}, -10}, {0, 0, 11}, {0, 0, 1}, -1},
        {"parallel", {{0, 0, 1}, -10}, {0, 0, 0}, {1, 0, 0}, -1},
        {"nearly parallel", {{0, 0, 1}, -10}, {0, 0, 0}, {1, 0, 0.0001f}, -1},
    };
    for (const Case& c : cases)
    {
        float t = QTE_RayPlaneIntersect(c.plane, c.origin, c.direction);
        EXPECT_FLOAT_EQ(t, c.t) << c.name;
        // Only a non-negative t is checked against the plane. The parallel and nearly parallel
        // rays also return −1, so a hit exactly one unit behind the origin cannot be told from a
        // miss.
        if (c.t >= 0)
        {
            // The hit lies at origin + direction · t, so t is measured in lengths of the
            // direction: the long direction (0,0,2) reaches z 10 at t 5.
            Vector hit = c.origin + c.direction * t;
            EXPECT_NEAR(c.plane.normal.Dot(hit) + c.plane.dist, 0.0f, 1e-4) << c.name;
        }
    }
}
