// Screen and view coordinates, zoom, axis matrices and keyboard motion of a viewport.
#include "views/Viewport.h"

#include "plugins/plugin_api/ExchangeRecords.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ScriptedCursor.h"

#include <gtest/gtest.h>

namespace
{
// Move commands as HandleMoveKey takes them; the tests also pass -1, which their cases name stop
// all.
enum
{
    FORWARD = 1000,
    LEFT = 1001,
    BACKWARD = 1002,
    RIGHT = 1003,
    UP = 1004,
    ROT_LEFT = 1011,
    ROT_RIGHT = 1012,
    ROT_UP = 1013,
    ROT_DOWN = 1014
};

// Sets the XY mode first and only then zoom and pan, so the given values are the ones in force
// whatever SetViewMode leaves. Returns the viewport for chaining.
QTE_Viewport& TopView(QTE_Viewport& viewport, float zoom, float panX, float panY)
{
    viewport.SetViewMode(QTE_Viewport::VIEW_XY);
    viewport.m_fZoom = zoom;
    viewport.m_fPanX = panX;
    viewport.m_fPanY = panY;
    return viewport;
}
} // namespace

// A screen point taken to the world and back must land on its own pixel within 1e-3. The zooms
// range from the 0.0125 floor to the 256 ceiling that the zoom test clamps to. Screen z is carried
// through untouched, so it is compared exactly.
TEST(ViewportMotion, WorldToScreenInvertsScreenToWorld)
{
    struct Case
    {
        float zoom, panX, panY;
        Vector pixel;
    };
    const Case cases[] = {
        {0.25f, -2560, 1920, {0, 0, 0}},    {0.25f, -2560, 1920, {320, 240, 0}},
        {2.0f, 10, -30, {17, 401, 5}},      {0.0125f, 100000, -5, {639, 479, 0}},
        {256.0f, 0.5f, 0.25f, {-12, 3, 0}},
    };
    QTE_Viewport viewport;
    for (const Case& c : cases)
    {
        TopView(viewport, c.zoom, c.panX, c.panY);
        Vector point = c.pixel;
        viewport.ScreenToWorld(point);
        viewport.WorldToScreen(point);
        EXPECT_NEAR(point.x, c.pixel.x, 1e-3f) << c.zoom;
        EXPECT_NEAR(point.y, c.pixel.y, 1e-3f) << c.zoom;
        EXPECT_EQ(point.z, c.pixel.z);
    }
}

// Asked zooms outside 0.0125..256 are clamped, negative ones to the floor, and the pan moves so
// the cursor's world point stays put. For example, from zoom 0.25 and pan (−300, 200), pixel (120,
// 90) is world (−300 + 120/0.25, 200 − 90/0.25) = (180, −160). At zoom 0.3333 the pan must become
// about (−180, 110) to keep it there.
TEST(ViewportMotion, ZoomIsClampedAndKeepsThePointUnderTheCursor)
{
    struct Case
    {
        float from, asked, result;
    };
    const Case cases[] = {
        {0.25f, 0.3333f, 0.3333f}, {0.25f, 0.001f, 0.0125f}, {1.0f, -4.0f, 0.0125f},
        {4.0f, 300.0f, 256.0f},    {256.0f, 256.0f, 256.0f},
    };
    ScriptedCursor cursor;
    cursor.x = 120;
    cursor.y = 90;
    QTE_Viewport viewport;
    for (const Case& c : cases)
    {
        TopView(viewport, c.from, -300, 200);
        Vector before(120, 90, 0);
        viewport.ScreenToWorld(before);
        viewport.SetZoom(c.asked);
        EXPECT_FLOAT_EQ(viewport.m_fZoom, c.result) << c.asked;
        Vector after(120, 90, 0);
        viewport.ScreenToWorld(after);
        EXPECT_NEAR(after.x, before.x, 1e-2f) << c.asked;
        EXPECT_NEAR(after.y, before.y, 1e-2f) << c.asked;
    }
}

// For each mode, the world point (1, 2, 3) is pushed through the matrix and its view x and y are
// compared. For example, the XZ view shows world x across and world z up, giving (1, 3), with
// world y as depth.
TEST(ViewportMotion, AxisMatrixMapsWorldToEachModesViewCoordinates)
{
    struct Case
    {
        int mode;
        float x, y;
        // The world axis along the view's depth.
        int depth;
    };
    const Case cases[] = {{QTE_Viewport::VIEW_3D, 1, 2, 2},
                          {QTE_Viewport::VIEW_XY, 1, 2, 2},
                          {QTE_Viewport::VIEW_XZ, 1, 3, 1},
                          {QTE_Viewport::VIEW_YZ, 2, 3, 0}};
    for (const Case& c : cases)
    {
        Matrix4 matrix;
        QTE_Viewport::BuildAxisMatrix(matrix, c.mode);
        const float* m = matrix.m;
        // Column-major: view x and y of the world point (1, 2, 3).
        const float viewX = m[0] * 1 + m[4] * 2 + m[8] * 3 + m[12];
        const float viewY = m[1] * 1 + m[5] * 2 + m[9] * 3 + m[13];
        EXPECT_NEAR(viewX, c.x, 1e-5f) << c.mode;
        EXPECT_NEAR(viewY, c.y, 1e-5f) << c.mode;
        // Exactly a quarter-turn matrix: however deep a point lies, it stays on the same screen spot.
        for (float entry : matrix.m)
            EXPECT_TRUE(entry == 0.0f || entry == 1.0f || entry == -1.0f) << c.mode << ": " << entry;
        // The depth axis's column feeds nothing into view x or y, only into view z. For YZ, with
        // depth 0, m[0] and m[1] are 0 and m[2] is not.
        EXPECT_EQ(m[c.depth * 4], 0.0f) << c.mode;
        EXPECT_EQ(m[c.depth * 4 + 1], 0.0f) << c.mode;
        EXPECT_NE(m[c.depth * 4 + 2], 0.0f) << c.mode;
    }
}

// Each press sets its axis's pan velocity to 4 divided by the zoom at that moment: zoom 0.25 gives
// 16, 2 gives 2 and 0.5 gives 8. A release zeroes only a velocity still pointing its own way, so
// releasing FORWARD while BACKWARD holds −8 leaves −8. UP and turns do nothing in a 2D view, and
// −1 zeroes both axes.
TEST(ViewportMotion, KeysPanA2DViewByFourPixelsPerSetUpAndReleasesStopTheirOwnDirection)
{
    struct Step
    {
        int command;
        bool pressed;
        float zoom; // the zoom at the key's moment
        float velocityX, velocityY;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"forward and back", {{FORWARD, true, 0.25f, 0, 16}, {FORWARD, false, 0.25f, 0, 0}}},
        {"left and right", {{LEFT, true, 2, -2, 0}, {RIGHT, true, 2, 2, 0}, {LEFT, false, 2, 2, 0}}},
        {"zoom changed while held",
         {{FORWARD, true, 0.25f, 0, 16},
          {FORWARD, false, 0.5f, 0, 0},
          {RIGHT, true, 1, 4, 0},
          {RIGHT, false, 4, 0, 0}}},
        {"the opposite key pressed meanwhile wins",
         {{FORWARD, true, 1, 0, 4},
          {BACKWARD, true, 0.5f, 0, -8},
          {FORWARD, false, 0.5f, 0, -8},
          {BACKWARD, false, 0.5f, 0, 0}}},
        {"other commands do nothing", {{UP, true, 1, 0, 0}, {ROT_LEFT, true, 1, 0, 0}}},
        {"stop all", {{LEFT, true, 1, -4, 0}, {BACKWARD, true, 1, -4, -4}, {-1, false, 1, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        QTE_Viewport viewport;
        // In the XZ 2D view, FORWARD and BACKWARD drive the vertical pan velocity and LEFT and
        // RIGHT the horizontal one.
        viewport.SetViewMode(QTE_Viewport::VIEW_XZ);
        for (const Step& step : c.steps)
        {
            // The zoom is set before each key because the speed is taken at the press. The release
            // at 0.5 in "zoom changed while held" still clears the 16 set at 0.25.
            viewport.m_fZoom = step.zoom;
            viewport.HandleMoveKey(step.command, step.pressed);
            EXPECT_FLOAT_EQ(viewport.m_fPanVelocityX, step.velocityX) << c.name << " " << step.command;
            EXPECT_FLOAT_EQ(viewport.m_fPanVelocityY, step.velocityY) << c.name << " " << step.command;
        }
    }
}

// In the starting 3D mode, moves set camera speeds of ±400 whatever the frame time, and turns set
// rates of ±12 times the frame time. A release clears only its own direction, so releasing RIGHT
// while LEFT holds −400 keeps −400, and pressing the opposite key overrides. Stop all, −1, clears
// the three speeds but leaves the yaw rate of 6.
TEST(ViewportMotion, KeysDriveThe3DCameraWhileHeld)
{
    struct Expect
    {
        float forward, side, up, pitchRate, yawRate;
    };
    struct Step
    {
        int command;
        bool pressed;
        Expect after;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // Frame time 0.5: turn rates of 12 x 0.5 = 6 degrees per set-up.
    const Case cases[] = {
        {"forward", {{FORWARD, true, {400, 0, 0, 0, 0}}, {FORWARD, false, {0, 0, 0, 0, 0}}}},
        {"backward then forward released",
         {{BACKWARD, true, {-400, 0, 0, 0, 0}},
          {FORWARD, false, {-400, 0, 0, 0, 0}},
          {BACKWARD, false, {0, 0, 0, 0, 0}}}},
        {"sideways",
         {{LEFT, true, {0, -400, 0, 0, 0}},
          {RIGHT, false, {0, -400, 0, 0, 0}},
          {RIGHT, true, {0, 400, 0, 0, 0}},
          {RIGHT, false, {0, 0, 0, 0, 0}}}},
        {"up", {{UP, true, {0, 0, 400, 0, 0}}, {UP, false, {0, 0, 0, 0, 0}}}},
        {"turns",
         {{ROT_LEFT, true, {0, 0, 0, 0, -6}},
          {ROT_RIGHT, true, {0, 0, 0, 0, 6}},
          {ROT_LEFT, false, {0, 0, 0, 0, 0}},
          {ROT_UP, true, {0, 0, 0, 6, 0}},
          {ROT_DOWN, true, {0, 0, 0, -6, 0}},
          {ROT_UP, false, {0, 0, 0, 0, 0}}}},
        {"stop all keeps turning",
         {{FORWARD, true, {400, 0, 0, 0, 0}},
          {UP, true, {400, 0, 400, 0, 0}},
          {ROT_RIGHT, true, {400, 0, 400, 0, 6}},
          {-1, false, {0, 0, 0, 0, 6}}}},
    };
    for (const Case& c : cases)
    {
        QTE_Viewport viewport;
        viewport.m_fFrameTime = 0.5f;
        for (const Step& step : c.steps)
        {
            viewport.HandleMoveKey(step.command, step.pressed);
            const QTE_Camera& camera = viewport.m_Camera;
            const std::string where = std::string(c.name) + " " + std::to_string(step.command);
            EXPECT_EQ(camera.m_fForwardSpeed, step.after.forward) << where;
            EXPECT_EQ(camera.m_fSideSpeed, step.after.side) << where;
            EXPECT_EQ(camera.m_fUpSpeed, step.after.up) << where;
            // Pitch is read from the turn rates' x and yaw from their z; ROT_LEFT gives a negative
            // yaw.
            EXPECT_FLOAT_EQ(camera.m_vTurnRates.x, step.after.pitchRate) << where;
            EXPECT_FLOAT_EQ(camera.m_vTurnRates.z, step.after.yawRate) << where;
        }
    }
}

// Modes −1, 4 and 9 are each rejected: mode, axis mapping, cursor capture and caption stay as the
// XZ view left them. Each rejection adds one console line, three in all.
TEST(ViewportMotion, UnknownViewModeChangesNothingAndIsLogged)
{
    ConsoleLines console;
    QTE_Viewport viewport;
    viewport.SetViewMode(QTE_Viewport::VIEW_XZ);
    // Captured beforehand so the test can tell that a rejected mode leaves the capture alone while
    // a good one releases it.
    viewport.m_bCursorCaptured = true;
    for (int mode : {-1, 4, 9})
    {
        viewport.SetViewMode(mode);
        EXPECT_EQ(viewport.m_iViewMode, QTE_Viewport::VIEW_XZ) << mode;
        EXPECT_EQ(viewport.m_iAxisX, 0);
        EXPECT_EQ(viewport.m_iAxisY, 2);
        EXPECT_EQ(viewport.m_iAxisDepth, 1);
        EXPECT_TRUE(viewport.m_bCursorCaptured);
        EXPECT_STREQ(viewport.m_szCaption, "2D XZ/Каркасная модель");
    }
    EXPECT_EQ(console.lines.size(), 3u);

    // A map's view record with mode 9 leaves the camera, mode and render type as they were.
    ExchangeViewCamera camera{};
    camera.position = Vector(1, 2, 3);
    camera.angles = Vector(90, 0, 10);
    // The whole record is refused for its mode: the render type given with it is not applied
    // either, and a fourth console line is logged.
    viewport.RestoreView(camera, 9, 1);
    EXPECT_EQ(viewport.m_iViewMode, QTE_Viewport::VIEW_XZ);
    EXPECT_EQ(viewport.m_iRenderType, QTE_DocumentViewport::RENDER_WIREFRAME);
    // The camera keeps the viewport's starting position (100, 100, 100) and angles (45, 0, 0), not
    // the record's (1, 2, 3) and (90, 0, 10).
    EXPECT_EQ(viewport.m_Camera.m_vPosition, Vector(100, 100, 100));
    EXPECT_EQ(viewport.m_Camera.m_vAngles, Vector(45, 0, 0));
    EXPECT_EQ(console.lines.size(), 4u);

    // A good mode releases the cursor.
    viewport.SetViewMode(QTE_Viewport::VIEW_YZ);
    EXPECT_FALSE(viewport.m_bCursorCaptured);
}
