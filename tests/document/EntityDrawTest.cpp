/*
 * Renders a document holding one point entity through a textured perspective view into a 128-pixel
 * GL test context. It then reads back the colour at the centres of the three box sides that face
 * the camera. PerspectiveView answers the document's viewport and frustum questions from one eye
 * and target, and its constructor builds the frustum from projection times view. The test loads
 * the same two matrices into GL before drawing, so the pixels drawn and the positions
 * ProjectToWindow computes agree.
 */
#include "engine/GLEntryPoints.h"

#include "core/Frustum.h"
#include "core/FrustumViewport.h"
#include "core/Matrix4.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/Entity.h"
#include "tests/document/EntityFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LookAt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// This is the width and height of both the GL context and the view, so window coordinates from
// ProjectToWindow index the read-back pixels directly.
constexpr int ENTITY_VIEW_SIZE = 128;

// A textured 3D view whose camera looks at target from eye with a 60 degree field of view.
class PerspectiveView : public QTE_DocumentViewport, public QTE_FrustumViewport
{
public:
    PerspectiveView(const Vector& eye, const Vector& target)
        : m_vEye(eye), view(LookAtMatrix(eye, target, Vector(0, 0, 1)))
    {
        QTE_PerspectiveMatrix(projection, 60.0f, 1.0f, 4.0f, 4000.0f);
        frustum.Bind(this, nullptr);
        // Update runs only after the clip matrix is set, from the same projection-times-view
        // product that GL gets from the two matrices the test loads.
        frustum.m_ClipMatrix = projection * view;
        frustum.Update();
    }

    QTE_Frustum& ViewFrustum() override { return frustum; }
    int RenderType() const override { return RENDER_TEXTURED; }
    Vector CameraPosition() const override { return m_vEye; }
    bool Is2DView() const override { return false; }
    int HorizontalAxis() const override { return 0; }
    int VerticalAxis() const override { return 1; }
    int ClientWidth() const override { return ENTITY_VIEW_SIZE; }
    int ClientHeight() const override { return ENTITY_VIEW_SIZE; }
    // The 3D view maps no screen point to a world point, so the argument is left as passed.
    void ScreenToWorld(Vector&) const override {}

    Vector m_vEye;
    Matrix4 view;
    Matrix4 projection;
    QTE_Frustum frustum;
};

class EntityDrawing : public EntityDocumentFixture, public testing::Test
{
protected:
    GLTestContext gl{ENTITY_VIEW_SIZE, ENTITY_VIEW_SIZE};
};
} // namespace

TEST_F(EntityDrawing, AModellessPointEntityShowsItsNearSidesInTheirShadesUnderTheViewsCulling)
{
    // This unregisters the fixture's ModeViewServices. Its Get2DView casts every viewport it is
    // asked about to ModeViewport, which this PerspectiveView is not.
    QTE_SetViewServices(nullptr);
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(0, 0, 0));
    ASSERT_NE(entity, nullptr);
    // The entity is unselected and given the same grey in all three channels, so each side's pixel
    // must have equal r, g and b.
    entity->m_bSelected = false;
    entity->m_vColor = Vector(0.4f, 0.4f, 0.4f);
    const Vector mins = entity->m_Bounds.mins, maxs = entity->m_Bounds.maxs;
    const Vector centre = (mins + maxs) * 0.5f;

    // From the +x, -y, +z side: the +x, -y and +z sides face the camera.
    PerspectiveView view(centre + Vector(150, -120, 140), centre);
    // The test sets the GL viewport and matrices to what the view reports; RenderViewport then
    // draws under this state.
    glViewport(0, 0, ENTITY_VIEW_SIZE, ENTITY_VIEW_SIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.view.m);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Counter-clockwise polygons count as front, and front faces are culled, so the expected
    // pixels show which sides the draw leaves visible under this culling.
    glCullFace(GL_FRONT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    document->RenderViewport(&view);

    struct Case
    {
        const char* side;
        Vector faceCentre;
        int grey;
    };
    const Case cases[] = {
        {"+x", Vector(maxs.x, centre.y, centre.z), 153},
        {"-y", Vector(centre.x, mins.y, centre.z), 51},
        {"+z", Vector(centre.x, centre.y, maxs.z), 122},
    };
    for (const Case& c : cases)
    {
        const Vector window =
            ProjectToWindow(c.faceCentre, view.view, view.projection, ENTITY_VIEW_SIZE, ENTITY_VIEW_SIZE);
        // A face centre outside the window would read a pixel off the context; the side name tells
        // which case failed.
        ASSERT_TRUE(window.x > 0 && window.x < ENTITY_VIEW_SIZE && window.y > 0 &&
                    window.y < ENTITY_VIEW_SIZE)
            << c.side;
        // Window coordinates are truncated to whole pixels before the read.
        const Rgba pixel = gl.pixel(static_cast<int>(window.x), static_cast<int>(window.y));
        // Red may be off by 1 for rounding; the expected shades make +x the brightest at 153, -y
        // the darkest at 51 and +z in between at 122.
        EXPECT_LE(std::abs(pixel.r - c.grey), 1) << c.side << ": " << int(pixel.r);
        EXPECT_EQ(pixel.g, pixel.r) << c.side;
        EXPECT_EQ(pixel.b, pixel.r) << c.side;
    }
}
