#include "core/Rotation.h"

#include <gtest/gtest.h>

TEST(Rotation, Rotate2DExactAnglesAndGeneralPath)
{
    struct Case
    {
        float x, y;
        double angle;
        float expectedX, expectedY;
        bool exact;
    };
    const Case cases[] = {
        {1, 0, 90, 0, 1, true},
        {3, 4, 90, -4, 3, true},
        {3, 4, 180, -3, -4, true},
        {3, 4, 270, 4, -3, true},
        {3, 4, 0, 3, 4, true},
        {3, 4, 360, 3, 4, true},
        {0, 0, 37, 0, 0, true},
        {1, 0, 45, 0.70710678f, 0.70710678f, false},
        // -90 and 450 are not among the exact angles: computed, so only close to the exact answer.
        {1, 0, -90, 0, -1, false},
        {1, 0, 450, 0, 1, false},
        {0, 2, 30, -1, 1.7320508f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") by " << c.angle);
        float x = 99, y = 99;
        QTE_Rotate2D(x, y, c.x, c.y, c.angle);
        if (c.exact)
        {
            EXPECT_EQ(x, c.expectedX);
            EXPECT_EQ(y, c.expectedY);
        }
        else
        {
            EXPECT_NEAR(x, c.expectedX, 1e-5);
            EXPECT_NEAR(y, c.expectedY, 1e-5);
        }
    }

    // The general path converts degrees with 0.0174533, slightly more than π/180: a quarter turn
    // computed that way does not land exactly on the axis.
    float x, y;
    QTE_Rotate2D(x, y, 1, 0, -90);
    EXPECT_NE(x, 0.0f);
    QTE_Rotate2D(x, y, 1, 0, 450);
    EXPECT_NE(x, 0.0f);
    EXPECT_LT(x, 0.0f);
}

TEST(Rotation, RotatePointsAboutOriginInAxisOrder)
{
    struct Case
    {
        Vector angles;
        Vector point, expected;
    };
    // Points are relative to the origin (1, 1, 1).
    const Case cases[] = {
        {{90, 0, 0}, {1, 2, 1}, {1, 1, 2}},  // about x: y turns toward z
        {{0, 90, 0}, {2, 1, 1}, {1, 1, 2}},  // about y: x turns toward z
        {{0, 0, 90}, {2, 1, 1}, {1, 2, 1}},  // about z: x turns toward y
        {{90, 0, 90}, {1, 2, 1}, {1, 1, 2}}, // x first moves the point onto the z axis, z then does nothing
        {{0, 90, 90}, {2, 1, 1}, {1, 1, 2}}, // likewise for y then z
        {{90, 90, 0}, {1, 2, 1}, {0, 1, 1}}, // x: (0,1,0)->(0,0,1); y: (0,0,1)->(-1,0,0)
        {{0, 0, 0}, {5, -3, 7}, {5, -3, 7}},
    };
    const Vector origin(1, 1, 1);
    Vector points[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i)
        points[i] = cases[i].point;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        QTE_RotatePoints(origin, cases[i].angles, &points[i], 1);
        EXPECT_TRUE(points[i] == cases[i].expected)
            << i << ": " << points[i].x << " " << points[i].y << " " << points[i].z;
    }

    Vector square[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    QTE_RotatePoints(Vector(), Vector(0, 0, 180), square, 3);
    EXPECT_TRUE(square[0] == Vector(-1, 0, 0));
    EXPECT_TRUE(square[1] == Vector(0, -1, 0));
    EXPECT_TRUE(square[2] == Vector(1, 0, 0));
}
