/*
 * Checks the winding routines: base squares built for a plane, cuts against a plane (ClipWinding
 * allocates its result, ClipWindingInto writes into a caller's winding), removal of near-duplicate
 * points, the point limits, and refusal of planes that are not numbers. MakeWinding builds the
 * inputs point by point. The tests free only what ClipWinding returns, never the winding passed to
 * it. Failures are checked through the text logged to conlog.txt inside an AppDirectoryScope, so
 * each such test opens one before the call that logs.
 */
#include "document/Winding.h"

#include "core/ConsoleOutput.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/FatalStatus.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>

namespace
{
// The corner coordinate the tests expect from BasePolyForPlane: each base square reaches S along
// both axes that lie in the plane.
constexpr double S = 131072.0;

// Reserves exactly as many points as are given and appends them in order. numpoints counts up from
// the zero that NewWinding starts with.
winding* MakeWinding(std::initializer_list<PreciseVector> points)
{
    winding* w = NewWinding(static_cast<int>(points.size()));
    for (const PreciseVector& p : points)
        w->points[w->numpoints++] = p;
    return w;
}

// A parent sees the low 8 bits of the exit code 666.
} // namespace

// For normal (0,0,1) at distance 64 every corner has z 64. Seen from above, the corners go from
// (+x,+y) to (+x,-y) to (-x,-y) to (-x,+y), which is clockwise.
TEST(Winding, BaseSquareOfAFloorPlaneRunsClockwiseFromAbove)
{
    winding* w = BasePolyForPlane(PrecisePlane{PreciseVector(0, 0, 1), 64});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->numpoints, 4);
    EXPECT_EQ(w->points[0], PreciseVector(S, S, 64));
    EXPECT_EQ(w->points[1], PreciseVector(S, -S, 64));
    EXPECT_EQ(w->points[2], PreciseVector(-S, -S, 64));
    EXPECT_EQ(w->points[3], PreciseVector(-S, S, 64));
    FreeWinding(w);
}

TEST(Winding, BaseSquareMajorAxisAndTies)
{
    // y is the major axis of (0.6, 0.8, 0): up starts as +z and stays so, as the normal has no z.
    PrecisePlane wall{PreciseVector(0.6, 0.8, 0), 16};
    winding* w = BasePolyForPlane(wall);
    ASSERT_NE(w, nullptr);
    // Points 0 and 3 differ by twice the up vector scaled to S, so halving the difference gives
    // the up vector back. Here it is expected to be (0,0,S).
    PreciseVector up = (w->points[0] - w->points[3]) * 0.5;
    EXPECT_NEAR(up.x, 0, 0.01);
    EXPECT_NEAR(up.y, 0, 0.01);
    EXPECT_NEAR(up.z, S, 0.01);
    // Each corner must satisfy normal·p = dist, within 0.02, so the square really lies in the
    // wall's plane.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(w->points[i].Dot(wall.normal), wall.dist, 0.02) << i;
    FreeWinding(w);

    // Equal x and z: x wins, so up starts as +z and keeps a positive z after leaving the plane
    // (z winning would start it as +x and give it a negative z).
    w = BasePolyForPlane(PrecisePlane{PreciseVector(M_SQRT1_2, 0, M_SQRT1_2), 0});
    ASSERT_NE(w, nullptr);
    up = w->points[0] - w->points[3];
    EXPECT_GT(up.z, 0);
    EXPECT_LT(up.x, 0);
    FreeWinding(w);
}

TEST(Winding, OnEpsilonIsInclusive)
{
    // The first point decides: on the plane the triangle has no front point and vanishes, in front
    // of it the triangle is cut.
    const PrecisePlane floor{PreciseVector(0, 0, 1), 0};
    // The first point sits exactly WINDING_ON_EPSILON above the floor and counts as on it. The
    // other two lie 5 below, so no point is in front and the whole triangle is dropped.
    winding* on = MakeWinding(
        {PreciseVector(0, 0, WINDING_ON_EPSILON), PreciseVector(10, 0, -5), PreciseVector(0, 10, -5)});
    EXPECT_EQ(ClipWinding(on, floor), nullptr);

    winding* front = MakeWinding(
        {PreciseVector(0, 0, 2 * WINDING_ON_EPSILON), PreciseVector(10, 0, -5), PreciseVector(0, 10, -5)});
    // At twice the epsilon the tip is in front. The cut keeps the tip and adds one corner on each
    // edge that crosses the floor, giving 3 points in a new winding.
    winding* cut = ClipWinding(front, floor);
    ASSERT_NE(cut, nullptr);
    EXPECT_NE(cut, front);
    EXPECT_EQ(cut->numpoints, 3);
    FreeWinding(cut);
}

TEST(Winding, WholeWindingsAreKeptOrDropped)
{
    const PrecisePlane floor{PreciseVector(0, 0, 1), 0};
    struct Case
    {
        const char* name;
        double z0, z1, z2;
        bool kept;
    } cases[] = {
        {"within the epsilon", WINDING_ON_EPSILON, -WINDING_ON_EPSILON, 0.0, true},
        {"wholly in front", 5, 6, 7, true},
        {"in front and on", 5, 0, 0, true},
        {"wholly behind", -5, -6, -7, false},
        {"behind and on", -5, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        winding* w =
            MakeWinding({PreciseVector(0, 0, c.z0), PreciseVector(10, 0, c.z1), PreciseVector(0, 10, c.z2)});
        winding* result = ClipWinding(w, floor);
        if (c.kept)
        {
            // A winding kept whole comes back as the same pointer, not a copy.
            EXPECT_EQ(result, w) << c.name;
            EXPECT_EQ(result->numpoints, 3) << c.name;
            FreeWinding(result);
        }
        else
        {
            EXPECT_EQ(result, nullptr) << c.name;
        }
    }
}

TEST(Winding, AxialCutGivesExactCoordinates)
{
    // Cuts the floor base square with the plane x = 10 and keeps the side where x >= 10. That
    // leaves a 4-corner strip from x = 10 to x = S.
    winding* w = ClipWinding(BasePolyForPlane(PrecisePlane{PreciseVector(0, 0, 1), 0}),
                             PrecisePlane{PreciseVector(1, 0, 0), 10});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->numpoints, 4);
    int onCut = 0;
    for (int i = 0; i < w->numpoints; ++i)
    {
        EXPECT_GE(w->points[i].x, 10.0f);
        EXPECT_EQ(w->points[i].z, 0.0f);
        if (w->points[i].x == 10.0f)
            ++onCut;
    }
    EXPECT_EQ(onCut, 2);
    // The kept corners come first, in their order, each followed by the new corner where the edge
    // leaves the front side.
    EXPECT_EQ(w->points[0], PreciseVector(S, S, 0));
    EXPECT_EQ(w->points[1], PreciseVector(S, -S, 0));
    EXPECT_EQ(w->points[2], PreciseVector(10, -S, 0));
    EXPECT_EQ(w->points[3], PreciseVector(10, S, 0));
    FreeWinding(w);
}

TEST(Winding, RemoveDuplicatePointsKeepsTheFirstOfEachCluster)
{
    // With a distance of 0.5, the points at 0.1 and 0.2 fall into the cluster of the origin, and 5
    // stands alone.
    winding* w = MakeWinding({PreciseVector(0, 0, 0), PreciseVector(0.1f, 0, 0), PreciseVector(0.2f, 0, 0),
                              PreciseVector(5, 0, 0)});
    RemoveDuplicatePoints(w, 0.5f);
    ASSERT_EQ(w->numpoints, 2);
    EXPECT_EQ(w->points[0], PreciseVector(0, 0, 0));
    EXPECT_EQ(w->points[1], PreciseVector(5, 0, 0));
    FreeWinding(w);
}

TEST(Winding, NewWindingTakes128PointsAndIsZeroed)
{
    // At the largest size allowed, the last slot must still read as zero, so the whole point array
    // starts cleared.
    winding* w = NewWinding(MAX_POINTS_ON_WINDING);
    EXPECT_EQ(w->numpoints, 0);
    EXPECT_EQ(w->points[MAX_POINTS_ON_WINDING - 1], PreciseVector(0, 0, 0));
    FreeWinding(w);
}

TEST(WindingDeathTest, MoreThan128PointsIsFatal)
{
    // The "fast" style forks a child at the assertion, so the fatal exit ends only the child.
    GTEST_FLAG_SET(death_test_style, "fast");
    AppDirectoryScope app;
    // The forked child logs into this test's program folder.
    EXPECT_EXIT(NewWinding(129), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
    // The child's log line names the refused count.
    EXPECT_EQ(app.read("conlog.txt"), "NewWinding: 129 points\n");
}

TEST(Winding, PlaneWithoutNumbersFailsWithAMessage)
{
    AppDirectoryScope app;
    // A normal made of NaN and an infinite distance are each refused with nullptr. Each refusal
    // logs its own message, which the checks below look for.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(BasePolyForPlane(PrecisePlane{PreciseVector(nan, nan, nan), 0}), nullptr);
    EXPECT_EQ(BasePolyForPlane(PrecisePlane{PreciseVector(0, 0, 1), std::numeric_limits<double>::infinity()}),
              nullptr);

    winding* w = BasePolyForPlane(PrecisePlane{PreciseVector(0, 0, 1), 0});
    EXPECT_EQ(ClipWinding(w, PrecisePlane{PreciseVector(0, nan, 0), 0}), nullptr);

    std::string log = app.read("conlog.txt");
    EXPECT_NE(log.find("BasePolyForPlane: plane (nan nan nan) 0 is not a number\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("BasePolyForPlane: plane (0 0 1) inf is not a number\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ClipWinding: plane (0 nan 0) 0 is not a number\n"), std::string::npos) << log;
}

TEST(Winding, TooManyPointsToCutFailWithAMessage)
{
    AppDirectoryScope app;
    // A regular polygon in the floor plane, cut through its middle.
    auto polygon = [](int n)
    {
        winding* w = NewWinding(n);
        for (int i = 0; i < n; ++i)
        {
            double a = 2 * M_PI * i / n;
            w->points[w->numpoints++] = PreciseVector(100 * std::cos(a), 100 * std::sin(a), 0);
        }
        return w;
    };
    const PrecisePlane cut{PreciseVector(1, 0, 0), 0};
    // The largest input a cut accepts. Keeping the half with x >= 0 leaves about half of the
    // corners plus two new ones, which is more than 60.
    winding* half = ClipWinding(polygon(MAX_CLIP_INPUT_POINTS), cut);
    ASSERT_NE(half, nullptr);
    EXPECT_GT(half->numpoints, 60);
    FreeWinding(half);

    // One point more is refused. Going by the log text, that input has 125 points.
    EXPECT_EQ(ClipWinding(polygon(MAX_CLIP_INPUT_POINTS + 1), cut), nullptr);
    EXPECT_NE(app.read("conlog.txt").find("ClipWinding: 125 points are more than a cut can take\n"),
              std::string::npos);
}

TEST(Winding, CutIntoACallersWindingMatchesTheAllocatingCut)
{
    // The in-place cut reports what the allocating one does, writes the same points and leaves its
    // input as it was.
    const PrecisePlane floor{PreciseVector(0, 0, 1), 0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        PrecisePlane plane;
        ClipResult result;
    } cases[] = {
        {"nothing cut away", PrecisePlane{PreciseVector(1, 0, 0), -100}, ClipResult::Kept},
        {"lying in the plane", floor, ClipResult::OnPlane},
        {"cut in two", PrecisePlane{PreciseVector(1, 0, 0), 3}, ClipResult::Cut},
        {"slanted cut", PrecisePlane{PreciseVector(0.6, 0.8, 0), 2}, ClipResult::Cut},
        {"nothing left", PrecisePlane{PreciseVector(1, 0, 0), 100}, ClipResult::Gone},
        {"not a number", PrecisePlane{PreciseVector(nan, 0, 0), 0}, ClipResult::Refused},
    };
    const PreciseVector square[] = {PreciseVector(0, 10, 0), PreciseVector(10, 10, 0),
                                    PreciseVector(10, 0, 0), PreciseVector(0, 0, 0)};
    for (const Case& c : cases)
    {
        // A fresh copy for each case, so that any write to the input shows up in the checks that
        // follow.
        PreciseVector inPoints[4] = {square[0], square[1], square[2], square[3]};
        winding in{4, inPoints};
        // Full capacity, so the output can take any number of points the cut may produce.
        PreciseVector outPoints[MAX_POINTS_ON_WINDING];
        winding out{0, outPoints};
        // Opened inside the loop so that the refused case logs into its own program folder.
        AppDirectoryScope app;
        EXPECT_EQ(ClipWindingInto(in, c.plane, &out), c.result) << c.name;
        ASSERT_EQ(in.numpoints, 4) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(in.points[i], square[i]) << c.name;

        // The same square goes through the allocating cut, so the two results can be compared
        // point by point.
        winding* cut = ClipWinding(MakeWinding({square[0], square[1], square[2], square[3]}), c.plane);
        if (c.result == ClipResult::Cut)
        {
            ASSERT_NE(cut, nullptr) << c.name;
            ASSERT_EQ(out.numpoints, cut->numpoints) << c.name;
            for (int i = 0; i < out.numpoints; ++i)
                EXPECT_EQ(out.points[i], cut->points[i]) << c.name << " point " << i;
        }
        // ClipWinding returns a winding exactly in the Kept, OnPlane and Cut cases. Gone and
        // Refused give nullptr.
        EXPECT_EQ(cut != nullptr, c.result == ClipResult::Kept || c.result == ClipResult::OnPlane ||
                                      c.result == ClipResult::Cut)
            << c.name;
        if (cut)
            FreeWinding(cut);
    }

    PreciseVector points[4];
    winding base{0, points};
    // Writes the base square into storage the caller provides. Its four corners must match what
    // BasePolyForPlane allocates.
    EXPECT_TRUE(BasePolyInto(floor, &base));
    winding* made = BasePolyForPlane(floor);
    ASSERT_EQ(base.numpoints, made->numpoints);
    for (int i = 0; i < base.numpoints; ++i)
        EXPECT_EQ(base.points[i], made->points[i]) << i;
    FreeWinding(made);
    AppDirectoryScope app;
    // A NaN normal makes BasePolyInto return false. The scope opened just before it catches the
    // logged message.
    EXPECT_FALSE(BasePolyInto(PrecisePlane{PreciseVector(0, nan, 0), 0}, &base));
}
