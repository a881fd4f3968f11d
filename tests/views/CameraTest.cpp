/*
 * Checks QTE_Camera against a QTE_Viewport: how pitch and yaw become the forward, right and up
 * vectors and a view matrix, how Move turns or flies depending on the mode, how speeds and turn
 * rates advance the position and angles on each BuildViewMatrix, and how SetupView and
 * SetupViewForPanel load GL state from a context descriptor. Tests that read GL state create a
 * GLTestContext first. ValueScope gives the editor's field of view and far plane known values, so
 * the expected projection can be rebuilt with QTE_PerspectiveMatrix. LightPass installs itself as
 * the view services, so the camera sees a pass chosen by the test.
 */
#include "engine/GLEntryPoints.h"

#include "views/Camera.h"

#include "core/EditorOptions.h"
#include "core/Matrix4.h"
#include "document/ViewServices.h"
#include "engine/GLContext.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ValueScope.h"
#include "views/Viewport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
void ExpectNear(const Vector& actual, const Vector& expected, const std::string& what,
                float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The tolerance grows with each expected entry's size, with a floor of 1e-5 for entries near zero.
void ExpectMatrix(const float* actual, const Matrix4& expected, const std::string& what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f * std::max(1.0f, std::abs(expected[i])))
            << what << " [" << i << "]";
}

// Reads m in column-major order as OpenGL does: entries 12 to 14 are the translation, and the
// point is taken with w = 1, the fourth row being dropped.
Vector Transform(const Matrix4& m, const Vector& p)
{
    return Vector(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                  m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// The light preview's pass state as a test sets it.
struct LightPass : QTE_ViewServices
{
    // LIGHT_PASS_OUTSIDE by default, so the speeds move the camera as in an ordinary frame.
    int pass = LIGHT_PASS_OUTSIDE;
    // The object registers itself on construction and clears the registration on destruction, so
    // it is kept alive across a whole loop for the camera to see every case's pass.
    LightPass() { QTE_SetViewServices(this); }
    ~LightPass() override { QTE_SetViewServices(nullptr); }
    int LightPreviewPass() const override { return pass; }
};
} // namespace

TEST(Camera, AnglesGiveTheBasisAndTheViewMatrixPutsTheEyeAtTheOrigin)
{
    struct Case
    {
        const char* name;
        Vector angles, forward, right, up;
    };
    // cos 45° = 1/√2.
    const float h = 0.70710678f;
    // Angles hold the pitch in x and the yaw in z: pitch 0 looks down -z, 90 is level and 180
    // looks up; yaw 0 faces +y and yaw 90 faces +x. For {45, 0, 45}, forward z is -cos 45 = -h and
    // the level part sin 45 = h splits by the yaw into x = h·sin 45 = 0.5 and y = h·cos 45 = 0.5.
    const Case cases[] = {
        {"the document window's first camera", {45, 0, 45}, {0.5f, 0.5f, -h}, {h, -h, 0}, {0.5f, 0.5f, h}},
        {"pitch 0 looks down", {0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {"level with yaw 0 looks along +y", {90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {"level with yaw 90 looks along +x", {90, 0, 90}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"pitch 180 looks up", {180, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
    };
    QTE_Viewport viewport;
    for (const Case& c : cases)
    {
        QTE_Camera& camera = viewport.m_Camera;
        camera.SetPosition(Vector(-500, -500, 500));
        camera.SetAngles(c.angles);
        camera.BuildViewMatrix(viewport);
        ExpectNear(camera.m_vForward, c.forward, std::string(c.name) + ": forward");
        ExpectNear(camera.m_vRight, c.right, std::string(c.name) + ": right");
        ExpectNear(camera.m_vUp, c.up, std::string(c.name) + ": up");
        // The eye sits at the origin looking down -z, right along +x and up along +y.
        const Matrix4& m = camera.m_ViewMatrix;
        // The eye sits 500 units out on each axis, so float error in the matrix is looser than the
        // default tolerance.
        ExpectNear(Transform(m, camera.m_vPosition), Vector(0, 0, 0), std::string(c.name) + ": eye", 1e-2f);
        ExpectNear(Transform(m, camera.m_vPosition + c.forward), Vector(0, 0, -1),
                   std::string(c.name) + ": ahead", 1e-2f);
        ExpectNear(Transform(m, camera.m_vPosition + c.right), Vector(1, 0, 0),
                   std::string(c.name) + ": right side", 1e-2f);
    }
}

TEST(Camera, TurningKeepsThePitchInRangeAndBringsTheYawBackOnce)
{
    struct Case
    {
        const char* name;
        Vector start;
        float dx, dy;
        float pitch, yaw;
    };
    // A negative dy raises the pitch, and dx adds to the yaw. The pitch is held between 0 and 180.
    // The yaw loses 360 only once and only past ±360: 370 gives 10, 1000 gives 640, and 360 stays.
    // The last case starts at -20 and is clamped to 0 even though dy is 0.
    const Case cases[] = {
        {"mouse up raises the pitch", {45, 0, 0}, 0, -30, 75, 0},
        {"mouse right turns right", {45, 0, 0}, 25, 0, 45, 25},
        {"pitch held at 180", {45, 0, 0}, 0, -5000, 180, 0},
        {"pitch held at 0", {45, 0, 0}, 0, 5000, 0, 0},
        {"yaw 370 comes back to 10", {90, 0, 0}, 370, 0, 90, 10},
        {"yaw 1000 only to 640", {90, 0, 0}, 1000, 0, 90, 640},
        {"yaw -370 comes back to -10", {90, 0, 0}, -370, 0, 90, -10},
        {"yaw 360 stays", {90, 0, 0}, 360, 0, 90, 360},
        {"a pitch out of range from elsewhere is clamped on the next turn", {-20, 0, 0}, 1, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        QTE_Camera camera;
        camera.SetMode(QTE_Camera::MODE_TURN);
        camera.SetAngles(c.start);
        camera.SetPosition(Vector(1, 2, 3));
        camera.Move(c.dx, c.dy);
        EXPECT_FLOAT_EQ(camera.m_vAngles.x, c.pitch) << c.name;
        EXPECT_FLOAT_EQ(camera.m_vAngles.z, c.yaw) << c.name;
        // Turning never changes the position.
        EXPECT_EQ(camera.m_vPosition, Vector(1, 2, 3)) << c.name;
    }
}

TEST(Camera, FlyingMovesThePositionInTheViewPlane)
{
    QTE_Viewport viewport;
    QTE_Camera& camera = viewport.m_Camera;
    // Pitch 90 and yaw 0 give forward +y, right +x and up +z, so Move(10, 4) goes 10 along right
    // and 4 down: (10, 0, -4).
    camera.SetAngles(Vector(90, 0, 0));
    camera.SetPosition(Vector(0, 0, 0));
    camera.BuildViewMatrix(viewport);
    // The basis is built before the mode changes, since the fly move is expected to follow it.
    camera.SetMode(QTE_Camera::MODE_FLY);
    // Mouse right moves right, mouse down moves down.
    camera.Move(10, 4);
    ExpectNear(camera.m_vPosition, Vector(10, 0, -4), "position");
    EXPECT_EQ(camera.m_vAngles, Vector(90, 0, 0));
}

TEST(Camera, SpeedsMoveByTheFrameTimeOnlyOutsideTheLightPreviewsPasses)
{
    struct Case
    {
        const char* name;
        int pass;
        float forward, side, up;
        Vector moved; // per BuildViewMatrix, level and looking along +y
    };
    // Each BuildViewMatrix moves by speed × frame time: 400 × 0.02 = 8 units along forward (+y),
    // side (+x) and up (+z); negative speeds move the other way.
    const Case cases[] = {
        {"forward 400 at 0.02 s", QTE_ViewServices::LIGHT_PASS_OUTSIDE, 400, 0, 0, {0, 8, 0}},
        {"backward, left and up", QTE_ViewServices::LIGHT_PASS_OUTSIDE, -400, -400, 400, {-8, -8, 8}},
        {"during the shadow pass", QTE_ViewServices::LIGHT_PASS_SHADOW, 400, 400, 400, {0, 0, 0}},
        {"during the scene pass", QTE_ViewServices::LIGHT_PASS_SCENE, 400, 400, 400, {0, 0, 0}},
    };
    LightPass light;
    for (const Case& c : cases)
    {
        light.pass = c.pass;
        QTE_Viewport viewport;
        viewport.m_fFrameTime = 0.02f;
        QTE_Camera& camera = viewport.m_Camera;
        camera.SetAngles(Vector(90, 0, 0));
        camera.SetPosition(Vector(0, 0, 0));
        camera.SetForwardSpeed(c.forward);
        camera.SetSideSpeed(c.side);
        camera.SetUpSpeed(c.up);
        camera.BuildViewMatrix(viewport);
        ExpectNear(camera.m_vPosition, c.moved, std::string(c.name) + ": first");
        // A frame sets its view up twice.
        camera.BuildViewMatrix(viewport);
        // Each call moves again, so after two calls 8 becomes 16.
        ExpectNear(camera.m_vPosition, c.moved * 2.0f, std::string(c.name) + ": second");
    }
}

TEST(Camera, TurnRatesAddUpWithoutClampingForTheNextMatrix)
{
    QTE_Viewport viewport;
    QTE_Camera& camera = viewport.m_Camera;
    // Pitch 175 plus a rate of 12 goes to 187, past the usual 180, and yaw 355 goes to 367 without
    // losing 360; the rates are added only after the matrix is built.
    camera.SetAngles(Vector(175, 0, 355));
    camera.m_vTurnRates = Vector(12, 0, 12);
    camera.BuildViewMatrix(viewport);
    EXPECT_FLOAT_EQ(camera.m_vAngles.x, 187);
    EXPECT_FLOAT_EQ(camera.m_vAngles.z, 367);
    // The matrix was built from the angles before the step.
    ExpectNear(camera.m_vForward, Vector(-0.0076f, 0.0868f, 0.9962f), "forward");
}

TEST(Camera, SetupViewLoadsTheViewAndPerspectiveAndGivesTheFrustumTheirProduct)
{
    GLTestContext gl{64, 64};
    ValueScope<float> fov(EditorOptions.m_flFov, 90.0f);
    ValueScope<float> zMax(EditorOptions.m_flZMax, 8192.0f);
    // Fractional position and size check truncation: 3.7 becomes 3, 2.2 becomes 2, 40.9 becomes 40
    // and 30.5 becomes 30.
    qe_gl_context_descriptor_s context = *gl.descriptor();
    context.position = Vector(3.7f, 2.2f, 0);
    context.size = Vector(40.9f, 30.5f, 0);
    QTE_Viewport viewport;
    viewport.m_pGLContext = &context;
    viewport.m_fFrameTime = 0.02f;
    QTE_Camera& camera = viewport.m_Camera;
    camera.SetPosition(Vector(-500, -500, 500));
    camera.SetAngles(Vector(45, 0, 45));
    camera.SetForwardSpeed(400);

    camera.SetupView(viewport);

    // SetupView moves once, by 8 along forward (0.5, 0.5, -h): +4, +4 and -8h.
    ExpectNear(camera.m_vPosition, Vector(-496, -496, 500 - 8 * 0.70710678f), "moved once");
    int glViewport[4];
    glGetIntegerv(GL_VIEWPORT, glViewport);
    EXPECT_EQ(glViewport[0], 3);
    EXPECT_EQ(glViewport[1], 2);
    EXPECT_EQ(glViewport[2], 40);
    EXPECT_EQ(glViewport[3], 30);
    // The aspect of the truncated sizes; the vertical angle is the option over it.
    Matrix4 projection;
    // With the truncated size 40 by 30, the vertical angle is 90 / (40/30) = 67.5 degrees and the
    // near plane is 0.5.
    QTE_PerspectiveMatrix(projection, 90.0f * 30.0f / 40.0f, 40.0f / 30.0f, 0.5f, 8192.0f);
    float read[16];
    glGetFloatv(GL_PROJECTION_MATRIX, read);
    ExpectMatrix(read, projection, "projection");
    glGetFloatv(GL_MODELVIEW_MATRIX, read);
    ExpectMatrix(read, camera.m_ViewMatrix, "model-view");
    // The frustum's clip matrix is the projection times the view matrix, in that order.
    ExpectMatrix(viewport.ViewFrustum().m_ClipMatrix.m, projection * camera.m_ViewMatrix, "frustum");
    int mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // GL clamps the far end of the depth range to 1.
    float depthRange[2];
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    EXPECT_FLOAT_EQ(depthRange[0], 0.5f);
    EXPECT_FLOAT_EQ(depthRange[1], 1.0f);
    // The frustum is the viewport's own, bound to it and the camera.
    EXPECT_EQ(camera.m_Frustum.m_pCamera, &camera);
    EXPECT_EQ(camera.m_Frustum.m_pViewport, &viewport);
}

TEST(Camera, SetupViewWithoutAContextOrWithAnEmptyOneDoesNothing)
{
    GLTestContext gl{64, 64};
    // A known GL viewport, so the loop can see that SetupView left it unchanged (width still 3).
    glViewport(1, 2, 3, 4);
    qe_gl_context_descriptor_s empty = *gl.descriptor();
    // A width of 0.5 truncates to 0, which makes the context empty.
    empty.size = Vector(0.5f, 30, 0);
    for (qe_gl_context_descriptor_s* context : {static_cast<qe_gl_context_descriptor_s*>(nullptr), &empty})
    {
        QTE_Viewport viewport;
        viewport.m_pGLContext = context;
        viewport.m_fFrameTime = 0.02f;
        viewport.m_Camera.SetForwardSpeed(400);
        const Vector before = viewport.m_Camera.m_vPosition;
        viewport.m_Camera.SetupView(viewport);
        // Even with forward speed 400 the camera does not move when no view is set up.
        EXPECT_EQ(viewport.m_Camera.m_vPosition, before);
        int glViewport[4];
        glGetIntegerv(GL_VIEWPORT, glViewport);
        EXPECT_EQ(glViewport[2], 3);
    }
}

TEST(Camera, ThePanelVariantMovesByATwoHundredthOfTheSpeedsAndKeepsTheGLViewport)
{
    GLTestContext gl{64, 64};
    ValueScope<float> fov(EditorOptions.m_flFov, 60.0f);
    ValueScope<float> zMax(EditorOptions.m_flZMax, 4096.0f);
    glViewport(1, 2, 3, 4);
    qe_gl_context_descriptor_s context = *gl.descriptor();
    context.size = Vector(64, 32, 0);
    QTE_Camera camera;
    camera.SetAngles(Vector(90, 0, 0));
    camera.m_vTurnRates = Vector(5, 0, 5);
    camera.SetForwardSpeed(400);
    camera.SetSideSpeed(-400);

    // Each call moves by a two-hundredth of the speeds: forward 400/200 = 2 along +y and side
    // -400/200 = -2 along x, so two calls give (-4, 4, 0).
    camera.SetupViewForPanel(&context);
    camera.SetupViewForPanel(&context);

    ExpectNear(camera.m_vPosition, Vector(-4, 4, 0), "two calls");
    EXPECT_EQ(camera.m_vAngles, Vector(90, 0, 0)) << "the turn rates are not added";
    int glViewport[4];
    glGetIntegerv(GL_VIEWPORT, glViewport);
    EXPECT_EQ(glViewport[2], 3);
    Matrix4 projection;
    // A 64 by 32 size gives aspect 2 and a vertical angle of 60 / 2 = 30 degrees.
    QTE_PerspectiveMatrix(projection, 30.0f, 2.0f, 0.5f, 4096.0f);
    float read[16];
    glGetFloatv(GL_PROJECTION_MATRIX, read);
    ExpectMatrix(read, projection, "projection");
    glGetFloatv(GL_MODELVIEW_MATRIX, read);
    ExpectMatrix(read, camera.m_ViewMatrix, "model-view");
    ExpectMatrix(camera.m_Frustum.m_ClipMatrix.m, projection * camera.m_ViewMatrix, "frustum");
}

TEST(Camera, TheModelBrowsersKeysDriveTheSpeedsWhileHeld)
{
    struct Case
    {
        uint8_t key;
        float forward, side, up; // while held
    };
    // W and S set forward ±400, D and A set side ±400, space (0x20) sets up 400, and Q drives
    // nothing; releasing a key returns each speed to 0.
    const Case cases[] = {
        {'W', 400, 0, 0},  {'S', -400, 0, 0}, {'D', 0, 400, 0},
        {'A', 0, -400, 0}, {0x20, 0, 0, 400}, {'Q', 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        QTE_Camera camera;
        camera.HandleKey(c.key, true);
        EXPECT_EQ(camera.GetForwardSpeed(), c.forward) << c.key;
        EXPECT_EQ(camera.GetSideSpeed(), c.side) << c.key;
        EXPECT_EQ(camera.GetUpSpeed(), c.up) << c.key;
        camera.HandleKey(c.key, false);
        EXPECT_EQ(camera.GetForwardSpeed(), 0.0f) << c.key;
        EXPECT_EQ(camera.GetSideSpeed(), 0.0f) << c.key;
        EXPECT_EQ(camera.GetUpSpeed(), 0.0f) << c.key;
    }
}
