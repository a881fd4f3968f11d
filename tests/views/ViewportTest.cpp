/*
 * Tests which world axes each view mode shows across, up and in depth, and the 2D screen-to-world
 * mapping. They also cover frustum culling against the visible rectangle, what the document
 * reaches through QTE_DocumentViewport, and the view vectors in 3D and 2D.
 */
#include "views/Viewport.h"

#include "core/Frustum.h"

#include <gtest/gtest.h>

TEST(Viewport, ViewModeSetsAxisMapping)
{
    struct Case
    {
        int mode;
        int axisX, axisY, axisDepth;
        bool twoD;
    };
    const Case cases[] = {
        {QTE_Viewport::VIEW_3D, 0, 1, 2, false},
        {QTE_Viewport::VIEW_XY, 0, 1, 2, true},
        {QTE_Viewport::VIEW_XZ, 0, 2, 1, true},
        {QTE_Viewport::VIEW_YZ, 1, 2, 0, true},
    };
    QTE_Viewport viewport;
    for (const Case& c : cases)
    {
        // VIEW_YZ − mode runs the modes in reverse, never landing on the mode under test.
        viewport.SetViewMode(QTE_Viewport::VIEW_YZ - c.mode); // start from another mapping
        viewport.SetViewMode(c.mode);
        EXPECT_EQ(viewport.m_iViewMode, c.mode);
        EXPECT_EQ(viewport.HorizontalAxis(), c.axisX) << c.mode;
        EXPECT_EQ(viewport.VerticalAxis(), c.axisY) << c.mode;
        EXPECT_EQ(viewport.m_iAxisDepth, c.axisDepth) << c.mode;
        EXPECT_EQ(viewport.Is2DView(), c.twoD) << c.mode;
    }
}

// In a 2D view, world x is pan x plus screen x over the zoom, and world y is pan y minus screen y
// over the zoom. For example, (−8, −4) gives −10 − 2 = −12 and 20 + 1 = 21.
TEST(Viewport, ScreenToWorldInTwoDimensionalView)
{
    QTE_Viewport viewport;
    viewport.SetViewMode(QTE_Viewport::VIEW_XY);
    viewport.m_fZoom = 4;
    viewport.m_fPanX = -10;
    viewport.m_fPanY = 20;
    struct Case
    {
        Vector screen, world;
    };
    const Case cases[] = {
        {{0, 0, 7}, {-10, 20, 7}}, // the pane's top left corner is the pan; z is kept
        {{40, 80, 0}, {0, 0, 0}},  // screen y runs down
        {{-8, -4, 0}, {-12, 21, 0}},
    };
    for (const Case& c : cases)
    {
        Vector p = c.screen;
        viewport.ScreenToWorld(p);
        EXPECT_TRUE(p == c.world) << p.x << " " << p.y << " " << p.z;
    }

    // A 3D view leaves the point as it was.
    viewport.SetViewMode(QTE_Viewport::VIEW_3D);
    Vector p(40, 80, 1);
    viewport.ScreenToWorld(p);
    EXPECT_TRUE(p == Vector(40, 80, 1));
}

TEST(Viewport, FrustumCullsAgainstVisibleRectangle)
{
    // A side view (world y across, z up), 400 × 300 pixels at 2 pixels per unit, its top left corner
    // at y −100, z 150: y −100 to 100 and z 0 to 150 are visible.
    QTE_Viewport viewport;
    viewport.SetViewMode(QTE_Viewport::VIEW_YZ);
    viewport.m_fZoom = 2;
    viewport.m_fPanX = -100;
    viewport.m_fPanY = 150;
    viewport.m_iClientWidth = 400;
    viewport.m_iClientHeight = 300;
    QTE_Frustum frustum;
    frustum.Bind(&viewport, nullptr);
    frustum.Update();
    // Min and max are in view axes, across then up. The right edge is y −100 + 400/2 = 100, and
    // the bottom is z 150 − 300/2 = 0.
    EXPECT_TRUE(frustum.m_vViewMin == Vector(-100, 0, 0));
    EXPECT_TRUE(frustum.m_vViewMax == Vector(100, 150, 0));

    struct Case
    {
        const char* name;
        Vector mins, maxs;
        bool culled;
    };
    const Case cases[] = {
        {"inside, any x", {5000, -10, 10}, {6000, 10, 20}, false},
        {"touching the top edge", {0, -10, 150}, {0, 10, 200}, true},
        {"touching the right edge", {0, 100, 10}, {0, 120, 20}, true},
        {"crossing the bottom edge", {0, -10, -5}, {0, 10, 5}, false},
        {"beside the view on y", {0, 150, 10}, {0, 160, 20}, true},
    };
    // A box only touching an edge counts as culled, while one crossing it does not. World x, the
    // depth axis here, is not tested.
    for (const Case& c : cases)
        EXPECT_EQ(frustum.IsBoxCulled(c.mins, c.maxs), c.culled) << c.name;

    // A resize is read at the next update.
    viewport.m_iClientWidth = 800;
    // After Resize and Update, the 800-pixel width reaches y −100 + 800/2 = 300, taking in the box
    // at y 150 to 160.
    frustum.Resize();
    frustum.Update();
    EXPECT_FALSE(frustum.IsBoxCulled(Vector(0, 150, 10), Vector(0, 160, 20)));
}

TEST(Viewport, DocumentDrawsThroughTheViewportsOwnFrustum)
{
    QTE_Viewport viewport;
    QTE_DocumentViewport& view = viewport;
    // The frustum the document draws through is bound to this very viewport, and the render type
    // is read from m_iRenderType, wireframe by default.
    EXPECT_EQ(view.ViewFrustum().m_pViewport, static_cast<QTE_FrustumViewport*>(&viewport));
    EXPECT_EQ(view.RenderType(), QTE_DocumentViewport::RENDER_WIREFRAME);
    viewport.m_iRenderType = QTE_DocumentViewport::RENDER_TEXTURED;
    EXPECT_EQ(view.RenderType(), QTE_DocumentViewport::RENDER_TEXTURED);
}

// A 3D view takes origin and axes from the camera, here at its starting (100, 100, 100) and
// looking along +y after angles (90, 0, 0). Every 2D view puts the origin at the pan (−40, 70, 0)
// and points forward along its depth axis: −z for XY, +y for XZ and +x for YZ.
TEST(Viewport, ViewVectorsFollowTheCameraIn3DAndThePanIn2D)
{
    struct Case
    {
        int mode;
        Vector origin, forward, up, right;
    };
    QTE_Viewport viewport;
    viewport.m_Camera.SetAngles(Vector(90, 0, 0));
    viewport.m_Camera.BuildViewMatrix(viewport);
    viewport.m_fPanX = -40;
    viewport.m_fPanY = 70;
    const Case cases[] = {
        {QTE_Viewport::VIEW_3D, {100, 100, 100}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {QTE_Viewport::VIEW_XY, {-40, 70, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {QTE_Viewport::VIEW_XZ, {-40, 70, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {QTE_Viewport::VIEW_YZ, {-40, 70, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        viewport.SetViewMode(c.mode);
        viewport.UpdateViewVectors();
        // Four vectors come back in the order origin, forward, up, right.
        const Vector* vectors = viewport.GetViewVectors();
        const Vector expected[4] = {c.origin, c.forward, c.up, c.right};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(vectors[i].x, expected[i].x, 1e-5f) << c.mode << " " << i;
            EXPECT_NEAR(vectors[i].y, expected[i].y, 1e-5f) << c.mode << " " << i;
            EXPECT_NEAR(vectors[i].z, expected[i].z, 1e-5f) << c.mode << " " << i;
        }
    }
    // The camera's position, which the render queue measures from, is kept in 2D views too.
    EXPECT_EQ(viewport.CameraPosition(), Vector(100, 100, 100));
}
