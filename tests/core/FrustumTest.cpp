#include "core/Frustum.h"

#include "core/FrustumViewport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// A 2D view showing world x across and world z up, 200 × 100 pixels, 2 pixels per unit, its top
// left corner at x 100, z 50: the visible rectangle is x 100 to 200, z 0 to 50.
struct XZView : QTE_FrustumViewport
{
    bool twoD = true;
    bool Is2DView() const override { return twoD; }
    int HorizontalAxis() const override { return 0; }
    int VerticalAxis() const override { return 2; }
    int ClientWidth() const override { return 200; }
    int ClientHeight() const override { return 100; }
    void ScreenToWorld(Vector& point) const override
    {
        point.x = point.x / 2 + 100;
        point.y = -point.y / 2 + 50;
    }
};

// A camera at the origin looking down −z through a 90° square view from z −near to z −far.
QTE_Frustum PerspectiveFrustum(float zNear, float zFar)
{
    QTE_Frustum frustum;
    QTE_PerspectiveMatrix(frustum.m_ClipMatrix, 90, 1, zNear, zFar);
    frustum.Update();
    return frustum;
}

struct BoxCase
{
    const char* name;
    Vector mins, maxs;
    bool culled;
};
} // namespace

TEST(Frustum, NewFrustumHasIdentityClipMatrixAndNoClipBox)
{
    QTE_Frustum frustum;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(frustum.m_ClipMatrix[i], i % 5 == 0 ? 1.0f : 0.0f);
    EXPECT_FALSE(frustum.m_bClipBoxEnabled);
    EXPECT_EQ(frustum.m_pClipBox, nullptr);
    EXPECT_TRUE(frustum.m_vViewMin == Vector());
    EXPECT_TRUE(frustum.m_vViewMax == Vector());
}

TEST(Frustum, PlanesFromClipMatrix)
{
    QTE_Frustum frustum = PerspectiveFrustum(1, 3);
    const float h = sqrtf(0.5f);
    struct Case
    {
        int plane;
        Plane expected;
    };
    const Case cases[] = {
        {QTE_Frustum::PLANE_RIGHT, {{-h, 0, -h}, 0}}, {QTE_Frustum::PLANE_LEFT, {{h, 0, -h}, 0}},
        {QTE_Frustum::PLANE_BOTTOM, {{0, h, -h}, 0}}, {QTE_Frustum::PLANE_TOP, {{0, -h, -h}, 0}},
        {QTE_Frustum::PLANE_FAR, {{0, 0, 1}, 3}},     {QTE_Frustum::PLANE_NEAR, {{0, 0, -1}, -1}},
    };
    for (const Case& c : cases)
    {
        const Plane& p = frustum.m_Planes[c.plane];
        SCOPED_TRACE(c.plane);
        EXPECT_NEAR(p.normal.x, c.expected.normal.x, 1e-6);
        EXPECT_NEAR(p.normal.y, c.expected.normal.y, 1e-6);
        EXPECT_NEAR(p.normal.z, c.expected.normal.z, 1e-6);
        EXPECT_NEAR(p.dist, c.expected.dist, 1e-6);
    }

    // A degenerate matrix gives planes without direction, never NaN.
    frustum.m_ClipMatrix = {};
    frustum.Update();
    for (const Plane& p : frustum.m_Planes)
        EXPECT_FALSE(std::isnan(p.normal.x) || std::isnan(p.dist));
}

TEST(Frustum, BoxesAgainstPerspectiveView)
{
    QTE_Frustum frustum = PerspectiveFrustum(10, 100);
    const BoxCase cases[] = {
        {"in front", {-5, -5, -50}, {5, 5, -40}, false},
        {"right of the view", {60, -5, -50}, {70, 5, -40}, true},
        {"left of the view", {-70, -5, -50}, {-60, 5, -40}, true},
        {"below the view", {-5, -70, -50}, {5, -60, -40}, true},
        {"above the view", {-5, 60, -50}, {5, 70, -40}, true},
        {"beyond the far plane", {-5, -5, -120}, {5, 5, -110}, true},
        {"reaching past the far plane", {-5, -5, -120}, {5, 5, -90}, false},
        {"behind the eye", {-5, -5, 20}, {5, 5, 30}, true},
        {"across a side plane", {45, -5, -50}, {70, 5, -40}, false},
        // The near plane is not tested: a box between the eye and it still counts as visible.
        {"between eye and near plane", {-2, -2, -8}, {2, 2, -6}, false},
        {"enclosing everything", {-1e20f, -1e20f, -1e20f}, {1e20f, 1e20f, 1e20f}, false},
        {"far beyond int range", {-1e10f, -1e10f, -3e10f}, {1e10f, 1e10f, -2e10f}, true},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(frustum.IsBoxCulled(c.mins, c.maxs), c.culled) << c.name;
}

TEST(Frustum, BoxCoordinatesAreTruncatedInTheView3DTest)
{
    // An orthographic cube moved so that the view spans x 0.2 to 2.2 (y and z −1 to 1).
    QTE_Frustum frustum;
    frustum.m_ClipMatrix[12] = -1.2f;
    frustum.Update();

    const BoxCase cases[] = {
        // Tested as the point (0, 0, 0), which lies left of x 0.2.
        {"fraction inside the view", {0.5f, 0.5f, 0.5f}, {0.9f, 0.9f, 0.9f}, true},
        {"one whole unit in", {0.5f, 0.5f, 0.5f}, {1.0f, 0.9f, 0.9f}, false},
        {"2.9 becomes 2, inside", {2.9f, 0, 0}, {2.9f, 0, 0}, false},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(frustum.IsBoxCulled3D(c.mins, c.maxs), c.culled) << c.name;
}

TEST(Frustum, BoxesAgainstTwoDimensionalView)
{
    XZView view;
    QTE_Frustum frustum;
    frustum.Bind(&view, nullptr);
    frustum.Update();
    EXPECT_TRUE(frustum.m_vViewMin == Vector(100, 0, 0));
    EXPECT_TRUE(frustum.m_vViewMax == Vector(200, 50, 0));

    const BoxCase cases[] = {
        {"inside", {120, -1000, 10}, {130, 1000, 20}, false}, // depth (y) plays no part
        {"overlapping a corner", {190, 0, 40}, {210, 0, 60}, false},
        {"touching the right edge", {200, 0, 10}, {300, 0, 20}, true},
        {"touching the left edge", {0, 0, 10}, {100, 0, 20}, true},
        {"touching the top edge", {120, 0, 50}, {130, 0, 60}, true},
        {"touching the bottom edge", {120, 0, -10}, {130, 0, 0}, true},
        {"just over the right edge", {199.9f, 0, 10}, {300, 0, 20}, false},
        {"apart on the vertical axis only", {120, 0, 60}, {130, 0, 70}, true},
        {"enclosing the view", {-1e6f, 0, -1e6f}, {1e6f, 0, 1e6f}, false},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(frustum.IsBoxCulled(c.mins, c.maxs), c.culled) << c.name;

    // The same frustum bound to a 3D view, or to no view, makes the 3D test: the planes of the
    // identity clip matrix show the cube −1 to 1.
    view.twoD = false;
    frustum.Update();
    EXPECT_FALSE(frustum.IsBoxCulled(Vector(0, 0, 0), Vector(0, 0, 0)));
    EXPECT_TRUE(frustum.IsBoxCulled(Vector(120, 0, 10), Vector(130, 0, 20)));
    frustum.Bind(nullptr, nullptr);
    EXPECT_FALSE(frustum.IsBoxCulled(Vector(0, 0, 0), Vector(0, 0, 0)));
}

TEST(Frustum, ClipBoxTestsOnlyTheObjectCorners)
{
    QTE_Frustum frustum = PerspectiveFrustum(1, 1000);
    const BBox clip{3, {0, 0, -200}, {100, 100, -100}};
    frustum.SetClipBox(true, &clip);

    struct Case
    {
        const char* name;
        BBox bounds;
        bool culled;
    };
    const Case cases[] = {
        {"inside", {3, {10, 10, -150}, {20, 20, -140}}, false},
        {"min corner inside", {3, {90, 90, -110}, {500, 500, -50}}, false},
        {"max corner inside", {3, {-50, -50, -300}, {10, 10, -150}}, false},
        // Both corners outside: culled although the object crosses the clip box.
        {"crossing the clip box", {3, {-10, 50, -150}, {110, 60, -140}}, true},
        {"corners on the faces", {3, {0, 10, -150}, {100, 20, -140}}, true},
        {"far away", {3, {500, 500, -900}, {510, 510, -800}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.IsObjectCulled(c.bounds), c.culled) << c.name;
    EXPECT_EQ(frustum.m_iTestCount, static_cast<int>(std::size(cases)));
    EXPECT_EQ(frustum.m_iVisibleCount, 0); // the clip box test does not count visible objects

    // The clip box's own bounds take the view test.
    EXPECT_TRUE(frustum.IsObjectCulled(clip) == frustum.IsBoxCulled(clip.mins, clip.maxs));
    EXPECT_EQ(frustum.m_iVisibleCount, 1);

    // Disabled, or enabled without a box: the view test again.
    const BBox crossing = cases[3].bounds;
    frustum.SetClipBox(false, &clip);
    EXPECT_FALSE(frustum.IsObjectCulled(crossing));
    frustum.SetClipBox(true, nullptr);
    EXPECT_FALSE(frustum.IsObjectCulled(crossing));
    EXPECT_TRUE(frustum.IsObjectCulled(BBox{3, {500, 0, 10}, {510, 10, 20}}));
}

TEST(Frustum, CountsArePerFrame)
{
    QTE_Frustum frustum = PerspectiveFrustum(1, 100);
    const BBox visible{3, {-1, -1, -20}, {1, 1, -10}};
    const BBox hidden{3, {-1, -1, 20}, {1, 1, 30}};
    EXPECT_FALSE(frustum.IsObjectCulled(visible));
    EXPECT_FALSE(frustum.IsObjectCulled(visible));
    EXPECT_TRUE(frustum.IsObjectCulled(hidden));
    EXPECT_EQ(frustum.m_iTestCount, 3);
    EXPECT_EQ(frustum.m_iVisibleCount, 2);
    frustum.Update();
    EXPECT_EQ(frustum.m_iTestCount, 0);
    EXPECT_EQ(frustum.m_iVisibleCount, 0);
}
