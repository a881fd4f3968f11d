// Buttons, motion, the wheel and the splitter as a user works them over the document window.
#include "document/Document.h"
#include "tests/views_panel/InputWindow.h"
#include "views/DocumentWindowLayout.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace
{
using DocumentWindowMouse = InputWindowTest;

// One wheel notch over the panel's centre; dx, dy in eighths of a degree as the platform reports them.
void Wheel(QWidget& panel, int dx, int dy)
{
    const QPointF local(panel.width() / 2.0, panel.height() / 2.0);
    QWheelEvent event(local, panel.mapToGlobal(local), QPoint(), QPoint(dx, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Each event of the platform has a time of its own.
    static quint64 time = 1;
    event.setTimestamp(++time);
    QApplication::sendEvent(&panel, &event);
}

TEST_F(DocumentWindowMouse, ButtonsReachTheToolWithTheirViewport)
{
    PutCursor(2, 100, 100);
    QTest::mousePress(&Panel(2), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(window.m_MouseButtons[0], 1);
    QTest::mouseRelease(&Panel(2), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(window.m_MouseButtons[0], 0);
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 in 3", "up 0"}));
    // Every press the window's tool could take asks the texture history for a hovered thumbnail.
    EXPECT_EQ(history->picks, 1);
}

TEST_F(DocumentWindowMouse, CameraModeEndsOnTheFirstReleaseAndTheToolSeesNeither)
{
    window.SetTool(2);
    PutCursor(0, 100, 100);
    QTest::mousePress(&Panel(0), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_TRUE(View(0).m_bCursorCaptured);
    EXPECT_EQ(View(0).m_Camera.m_iMode, QTE_Camera::MODE_FLY);
    QTest::mouseRelease(&Panel(0), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_FALSE(window.m_bCameraMode);
    EXPECT_FALSE(View(0).m_bCursorCaptured);
    EXPECT_TRUE(log.empty());
    // Another tool chosen, the next press is the tool's again; the left button turns the camera.
    window.SetTool(1);
    log.clear();
    QTest::mouseClick(&Panel(0), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 in 1", "up 0"}));
    EXPECT_EQ(View(0).m_Camera.m_iMode, QTE_Camera::MODE_TURN);
}

TEST_F(DocumentWindowMouse, WithTheCameraToolEveryPressMovesTheCameraAndNoneReachesTheToolBelow)
{
    window.SetTool(2);
    PutCursor(0, 100, 100);
    for (int flight = 0; flight < 3; ++flight)
    {
        SCOPED_TRACE(flight);
        // The left button held while the keys fly the camera.
        QTest::mousePress(&Panel(0), Qt::LeftButton, {}, QPoint(100, 100));
        EXPECT_TRUE(View(0).m_bCursorCaptured);
        EXPECT_EQ(View(0).m_Camera.m_iMode, QTE_Camera::MODE_TURN);
        QTest::mouseMove(&Panel(0), QPoint(120, 90));
        QTest::mouseRelease(&Panel(0), Qt::LeftButton, {}, QPoint(120, 90));
        EXPECT_FALSE(View(0).m_bCursorCaptured);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(DocumentWindowMouse, APressInSimulationModeIsIgnored)
{
    View(1).m_bSimulation = true;
    PutCursor(1, 10, 10);
    QTest::mouseClick(&Panel(1), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(history->picks, 0);
}

TEST_F(DocumentWindowMouse, TheWheelZoomsATwoDViewByAThirdWithinTheLimits)
{
    struct Case
    {
        float zoom;
        int delta;
        float expected;
    };
    const Case cases[] = {
        {0.25f, 120, 0.25f + 0.25f / 3.0f},
        {0.25f, -120, 0.25f - 0.25f / 3.0f},
        {QTE_Viewport::MAX_ZOOM, 120, QTE_Viewport::MAX_ZOOM},
        {QTE_Viewport::MIN_ZOOM, -120, QTE_Viewport::MIN_ZOOM},
    };
    PutCursor(1, 250, 250);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.delta);
        View(1).m_fZoom = c.zoom;
        View(1).m_iRedrawCounter = 0;
        Wheel(Panel(1), 0, c.delta);
        EXPECT_NEAR(View(1).m_fZoom, c.expected, 1e-4f);
        EXPECT_EQ(View(1).m_iRedrawCounter, 1);
    }
    EXPECT_NEAR(0.25f + 0.25f / 3.0f, 0.3333f, 1e-4f);
    // A sideways wheel is not the wheel the editor knows.
    View(1).m_fZoom = 0.25f;
    Wheel(Panel(1), 120, 0);
    EXPECT_EQ(View(1).m_fZoom, 0.25f);
}

TEST_F(DocumentWindowMouse, TheWheelMovesTheThreeDCameraSeventyUnits)
{
    PutCursor(0, 250, 250);
    View(0).m_Camera.SetPosition(Vector(0, 0, 0));
    View(0).m_Camera.m_vForward = Vector(0, 1, 0);
    Wheel(Panel(0), 0, 120);
    EXPECT_EQ(View(0).m_Camera.m_vPosition, Vector(0, 70, 0));
    Wheel(Panel(0), 0, -240);
    EXPECT_EQ(View(0).m_Camera.m_vPosition, Vector(0, 0, 0));
}

TEST_F(DocumentWindowMouse, MotionOverATwoDViewAsksForItsRedraw)
{
    window.m_pDocument->SetViewportsRedraw(0);
    PutCursor(1, 20, 20);
    QTest::mouseMove(&Panel(1), QPoint(20, 20));
    EXPECT_EQ(View(1).m_iRedrawCounter, 1);
    EXPECT_EQ(View(1).m_fFrameTime, 0.0f);
    // Over the 3D view only the tools that draw at the cursor ask.
    PutCursor(0, 20, 20);
    QTest::mouseMove(&Panel(0), QPoint(20, 20));
    EXPECT_EQ(View(0).m_iRedrawCounter, 0);
}

TEST_F(DocumentWindowMouse, LeavingAPanelStopsItsPanningButNotItsTurning)
{
    View(1).m_fPanVelocityX = 2.0f;
    View(1).m_fPanVelocityY = -2.0f;
    View(0).m_Camera.m_fForwardSpeed = 100.0f;
    View(0).m_Camera.m_vTurnRates = Vector(1, 0, 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Panel(1), &leave);
    QApplication::sendEvent(&Panel(0), &leave);
    EXPECT_EQ(View(1).m_fPanVelocityX, 0.0f);
    EXPECT_EQ(View(1).m_fPanVelocityY, 0.0f);
    EXPECT_EQ(View(0).m_Camera.m_fForwardSpeed, 0.0f);
    EXPECT_EQ(View(0).m_Camera.m_vTurnRates, Vector(1, 0, 0));
}

TEST_F(DocumentWindowMouse, TheSplitterShowsItsCursorsAndDragsWithinTheWindow)
{
    const QRect left = Panel(0).geometry();
    const QRect right = Panel(1).geometry();
    const int gapX = left.right() + 2;
    const int gapY = left.bottom() + 2;
    struct Case
    {
        QPoint point;
        Qt::CursorShape shape;
    };
    for (const Case& c :
         {Case{QPoint(gapX, 100), Qt::SizeHorCursor}, Case{QPoint(100, gapY), Qt::SizeVerCursor},
          Case{QPoint(gapX, gapY), Qt::SizeAllCursor}})
    {
        QTest::mouseMove(&window, c.point);
        EXPECT_EQ(window.cursor().shape(), c.shape);
    }
    EXPECT_LT(left.right(), right.left());

    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(gapX, 100));
    EXPECT_TRUE(window.m_bSplitterDragging);
    // No heartbeat draws while the splitter moves.
    window.RequestRedraw();
    window.HeartBeatTimer();
    EXPECT_EQ(View(0).m_iRedrawCounter, 1);
    QTest::mouseMove(&window, QPoint(window.width() + 50, 100));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(window.width() + 50, 100));
    EXPECT_FALSE(window.m_bSplitterDragging);
    EXPECT_EQ(window.m_vLayout.x, 100.0f);
    EXPECT_EQ(window.m_vLayout.y, 50.0f);
    EXPECT_EQ(Panel(1).width(), 0);
    // The right column is gone; maximizing returns to halves.
    window.ToggleMaximizedViewport(nullptr);
    EXPECT_EQ(window.m_vLayout, Vector(50, 50, 0));
}
} // namespace
