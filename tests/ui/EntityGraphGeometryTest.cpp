/*
 * Tests the entity graph's plane geometry with fixed numbers and no window. The helpers covered
 * are panel and canvas point conversion under a pan and zoom, wheel zoom steps, drag panning,
 * Bézier evaluation, the coloured link strip between an output and an input, and the colour code
 * used for picking. Zoom and pan live in caller-owned variables that the step functions update in
 * place, so each case starts from its own copies.
 */
#include "ui/EntityGraphGeometry.h"

#include <gtest/gtest.h>

namespace
{
// Only x and y are compared, within 1e-3; z is ignored.
void ExpectNear(const Vector& actual, const Vector& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}
} // namespace

TEST(EntityGraphGeometry, CanvasAndPanelPointsConvertBothWays)
{
    const Vector pan(100, -20, 0);
    // The numbers fit dividing by the zoom and adding the pan: 50 / 0.5 + 100 = 200 and 30 / 0.5 -
    // 20 = 40. The next line checks the reverse.
    EXPECT_EQ(QTE_EGCanvasPoint(Vector(50, 30, 0), pan, 0.5f), Vector(200, 40, 0));
    EXPECT_EQ(QTE_EGPanelPoint(Vector(200, 40, 0), pan, 0.5f), Vector(50, 30, 0));
}

TEST(EntityGraphGeometry, ZoomStaysInRangeAndKeepsThePointUnderTheCursor)
{
    struct Case
    {
        const char* what;
        float zoom;
        int wheel;
        int steps;
        float expected;
    };
    // A zoom of 1.0 is the upper end, so a forward step there changes nothing. Backward steps from
    // 1.0 and 0.75 give 2/3 and 0.5, a factor of 2/3 each time. Forty backward steps are enough to
    // reach QTE_EG_MIN_ZOOM.
    const Case cases[] = {
        {"forward at the closest view", 1.0f, 120, 1, 1.0f},
        {"one step back", 1.0f, -120, 1, 2.0f / 3.0f},
        {"one step forward", 0.5f, 120, 1, 2.0f / 3.0f},
        {"a zero wheel value zooms out", 0.75f, 0, 1, 0.5f},
        {"backward stops at the farthest view", 1.0f, -120, 40, QTE_EG_MIN_ZOOM},
    };
    const Vector cursor(200, 150, 0);
    for (const Case& c : cases)
    {
        float zoom = c.zoom;
        Vector pan(30, -70, 0);
        // This canvas point is taken before any step. After the steps, the pan must have moved so
        // that the same canvas point lies under the cursor again, within 0.05.
        const Vector under = QTE_EGCanvasPoint(cursor, pan, zoom);
        for (int i = 0; i < c.steps; ++i)
            QTE_EGZoomStep(zoom, pan, c.wheel, cursor);
        EXPECT_NEAR(zoom, c.expected, 1e-5) << c.what;
        const Vector after = QTE_EGCanvasPoint(cursor, pan, zoom);
        EXPECT_NEAR(after.x, under.x, 0.05) << c.what;
        EXPECT_NEAR(after.y, under.y, 0.05) << c.what;
    }
}

TEST(EntityGraphGeometry, PanningMovesTheContentAtTwiceThePointersTravel)
{
    Vector pan(5, 5, 0);
    // The numbers fit twice the travel divided by the zoom. A 10 pixel move at zoom 0.5 moves pan
    // x by 40, from 5 to 45. Below, a -10 pixel move at zoom 1.0 moves pan y by -20.
    QTE_EGPanStep(pan, 0.5f, 315, 249, 325, 249);
    EXPECT_EQ(pan, Vector(45, 5, 0));
    QTE_EGPanStep(pan, 1.0f, 315, 249, 315, 239);
    EXPECT_EQ(pan, Vector(45, -15, 0));
}

TEST(EntityGraphGeometry, BezierPointIsDeCasteljausConstruction)
{
    const Vector line[2] = {Vector(0, 0, 0), Vector(10, 20, 0)};
    ExpectNear(BezierPoint(line, 2, 0.25f), Vector(2.5f, 5, 0), "two points: the straight line");
    const Vector quad[3] = {Vector(0, 0, 0), Vector(10, 10, 0), Vector(20, 0, 0)};
    ExpectNear(BezierPoint(quad, 3, 0.5f), Vector(10, 5, 0), "three points");
    // With a count of 1, only the first control point is used, so t has no effect.
    ExpectNear(BezierPoint(quad, 1, 0.5f), Vector(0, 0, 0), "one point is the curve");
    ExpectNear(BezierPoint(quad, 3, 0.0f), quad[0], "start");
    ExpectNear(BezierPoint(quad, 3, 1.0f), quad[2], "end");
}

TEST(EntityGraphGeometry, ALinkStripRunsFromGreenAtTheOutputToRedAtTheInput)
{
    const Vector start(100, 50, 0), end(300, 150, 0);
    struct Case
    {
        int factor;
        size_t vertices;
    };
    // A factor of 10 gives factor + 1 = 11 vertices. Factors of 1, 0 and negative ones all give
    // the two end vertices.
    for (const Case c : {Case{10, 11}, Case{1, 2}, Case{0, 2}, Case{-3, 2}})
    {
        const std::vector<QTE_EGStripVertex> strip = QTE_EGLinkStrip(start, end, c.factor);
        ASSERT_EQ(strip.size(), c.vertices) << c.factor;
        ExpectNear(strip.front().point, start, "starts at the output");
        ExpectNear(strip.back().point, end, "ends at the input");
        EXPECT_EQ(strip.front().colour, Vector(0, 1, 0)) << c.factor;
        EXPECT_EQ(strip.back().colour, Vector(1, 0, 0)) << c.factor;
    }
    const std::vector<QTE_EGStripVertex> strip = QTE_EGLinkStrip(start, end, 10);
    // Vertex 3 of 11 sits at t = 0.3, and its colour is the linear blend of red 0.3 and green 0.7.
    EXPECT_NEAR(strip[3].colour.x, 0.3f, 1e-6);
    EXPECT_NEAR(strip[3].colour.y, 0.7f, 1e-6);
    Vector points[5];
    QTE_EGLinkControlPoints(start, end, points);
    // Vertex 5 is t = 0.5 of the five-point curve built from these control points.
    ExpectNear(strip[5].point, BezierPoint(points, 5, 0.5f), "the middle vertex");
    // The second control point keeps the start's y and lies halfway in x. The fourth does the same
    // with the end's y.
    ExpectNear(points[1], Vector(200, 50, 0), "leaves the output horizontally");
    ExpectNear(points[3], Vector(200, 150, 0), "enters the input horizontally");
}

TEST(EntityGraphGeometry, PickColoursAndIndicesRoundTrip)
{
    // The items straddle the one-byte boundary at 255/256 and go past 16 bits with 70000.
    for (uint32_t item : {0u, 1u, 254u, 255u, 256u, 70000u})
    {
        uint8_t rgba[4];
        QTE_EGPickColour(item, rgba);
        EXPECT_EQ(QTE_EGPickItem(rgba), int64_t(item)) << item;
    }
    uint8_t rgba[4];
    QTE_EGPickColour(0, rgba);
    // Item 0 encodes with red 1 and alpha 0, so it never looks like the all-black background,
    // which decodes to -1.
    EXPECT_EQ(rgba[0], 1);
    EXPECT_EQ(rgba[3], 0);
    const uint8_t black[3] = {0, 0, 0};
    EXPECT_EQ(QTE_EGPickItem(black), -1) << "the background";
}

TEST(EntityGraphGeometry, ThePickReadsOnlyInsideTheTarget)
{
    struct Case
    {
        int x, y;
        bool inside;
    };
    // For a 630 by 499 target, x must lie in 0..629 and y in 0..498.
    for (const Case c : {Case{0, 0, true}, Case{629, 498, true}, Case{630, 10, false}, Case{10, 499, false},
                         Case{-1, 10, false}, Case{10, -1, false}})
        EXPECT_EQ(QTE_EGPickInside(c.x, c.y, 630, 499), c.inside) << c.x << "," << c.y;
    // The row is flipped: 499 - 1 - 0 = 498.
    EXPECT_EQ(QTE_EGPickRow(0, 499), 498) << "the top row";
    EXPECT_EQ(QTE_EGPickRow(498, 499), 0) << "the bottom row";
}
