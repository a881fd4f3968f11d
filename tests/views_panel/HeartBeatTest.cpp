/*
 * Drives TQteDocumentWindow's heartbeat by hand on a shown window and reads each view's
 * m_iRedrawCounter to see which views were drawn. A requested redraw is drawn only while the
 * window is shown, is the active child and is not dragging its splitter. Panning or camera speed
 * keeps views drawing, and HeartBeatTimer returns whether any view still has work. Other tests
 * check that maximizing reshapes the panes and that, with the render thread running, the views
 * settle and wake again for a new brush.
 */
#include "document/Document.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/ThreadWakeups.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowWaits.h"
#include "tests/views_panel/ViewWindow.h"
#include "views/DocumentWindowLayout.h"
#include "views/RenderThread.h"

#include <QTest>

#include <functional>
#include <vector>

namespace
{
// The window shown at 1032 x 1048 pixels, so the heartbeat may draw and each pane is 500 x 500.
class HeartBeat : public ViewWindowTest
{
protected:
    HeartBeat()
    {
        window.resize(1032, 1048);
        window.show();
        EXPECT_TRUE(WaitForExposed(&window));
    }

    std::vector<int> Counters()
    {
        std::vector<int> counters;
        // One counter per viewport in index order, so the tests compare against four-element
        // vectors.
        for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
            counters.push_back(View(i).m_iRedrawCounter);
        return counters;
    }
};

TEST_F(HeartBeat, PanelsFollowTheLayoutAndMaximizeTogglesIt)
{
    // The expected rectangles come from the same layout function at the even split that m_vLayout
    // returns to after un-maximizing.
    const QTE_PanelLayout expected =
        QTE_LayoutPanels(window.frameGeometry().width(), window.frameGeometry().height(), Vector(50, 50, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Panel(i).geometry(),
                  QRect(expected[i].left, expected[i].top, expected[i].width, expected[i].height));
    window.ToggleMaximizedViewport(&View(2));
    // Maximized, pane 2 spans the frame width less 32 pixels, and the other panes collapse to zero
    // width.
    EXPECT_EQ(Panel(2).width(), window.frameGeometry().width() - 32);
    EXPECT_EQ(Panel(0).width(), 0);
    // Back to halves needs no viewport under the cursor.
    window.ToggleMaximizedViewport(nullptr);
    EXPECT_EQ(Panel(0).width(), expected[0].width);
    EXPECT_FLOAT_EQ(window.m_vLayout.x, 50);
}

TEST_F(HeartBeat, RequestedViewsAreDrawnOnlyWhileTheWindowMayRedraw)
{
    struct Case
    {
        const char* name;
        std::function<void(TQteDocumentWindow&)> set;
        std::function<void(TQteDocumentWindow&)> reset;
        bool drawn;
    };
    const Case cases[] = {
        {"shown active child", [](TQteDocumentWindow&) {}, [](TQteDocumentWindow&) {}, true},
        {"hidden", [](TQteDocumentWindow& w) { w.hide(); }, [](TQteDocumentWindow& w) { w.show(); }, false},
        {"not the active child", [](TQteDocumentWindow& w) { w.m_bActiveChild = false; },
         [](TQteDocumentWindow& w) { w.m_bActiveChild = true; }, false},
        {"splitter dragged", [](TQteDocumentWindow& w) { w.m_bSplitterDragging = true; },
         [](TQteDocumentWindow& w) { w.m_bSplitterDragging = false; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The request is made before the case's setting, so it is still pending when the window
        // becomes unable to draw.
        window.RequestRedraw();
        c.set(window);
        window.HeartBeatTimer();
        // A request sets each counter to 1 and a draw lowers it by one: drawn views show 0, and
        // blocked views keep 1.
        EXPECT_EQ(Counters(), std::vector<int>(4, c.drawn ? 0 : 1));
        c.reset(window);
        // Requests wait for a heartbeat that may draw; views without reason stay as they are.
        window.HeartBeatTimer();
        EXPECT_EQ(Counters(), std::vector<int>(4, 0));
        // A third beat shows that views already drawn are not drawn again without a new reason.
        window.HeartBeatTimer();
        EXPECT_EQ(Counters(), std::vector<int>(4, 0));
    }
}

TEST_F(HeartBeat, AZeroSizePaneIsSkippedButItsFrameTimeIsMeasured)
{
    // Maximizing view 0 leaves panes 1 to 3 at zero size.
    window.ToggleMaximizedViewport(&View(0));
    window.RequestRedraw();
    const float before = View(2).m_fPrevFrameTime;
    // The wait makes the time since the last frame large enough to measure.
    QTest::qWait(5);
    window.HeartBeatTimer();
    // Only view 0 draws; the zero-size views keep their request at 1, yet their frame time still
    // advances.
    EXPECT_EQ(Counters(), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_GT(View(2).m_fPrevFrameTime, before);
}

TEST_F(HeartBeat, MotionKeepsAViewDrawingPastItsRequest)
{
    View(1).m_fPanVelocityX = 2.0f;
    View(0).m_Camera.m_fForwardSpeed = 100.0f;
    window.HeartBeatTimer();
    window.HeartBeatTimer();
    // Views that were never asked still draw while moving: each of the two beats lowers the
    // counter, from 0 to -2; the still views 2 and 3 stay at 0.
    EXPECT_EQ(Counters(), (std::vector<int>{-2, -2, 0, 0}));
}

TEST_F(HeartBeat, TheHeartBeatAnswersWhetherAViewStillHasARedrawToDo)
{
    struct Case
    {
        const char* name;
        std::function<void()> set;
        bool pending;
    };
    const Case cases[] = {
        {"nothing asked", [] {}, false},
        {"a redraw requested and drawn", [&] { window.RequestRedraw(); }, false},
        {"a 2D view panning", [&] { View(1).m_fPanVelocityX = 2.0f; }, true},
        {"the 3D camera flying", [&] { View(0).m_Camera.m_fForwardSpeed = 100.0f; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.set();
        // The return is true only while motion remains; a request that has been drawn leaves
        // nothing pending.
        EXPECT_EQ(window.HeartBeatTimer(), c.pending);
        View(1).m_fPanVelocityX = 0.0f;
        View(0).m_Camera.m_fForwardSpeed = 0.0f;
        // Motion and pending redraws are cleared so that each case starts at rest and the next
        // beat returns false.
        window.m_pDocument->SetViewportsRedraw(0);
        EXPECT_FALSE(window.HeartBeatTimer());
    }
}

TEST_F(HeartBeat, TheFirstFrameAfterARestCountsNoneOfTheRestsTime)
{
    QTE_Camera& camera = View(0).m_Camera;
    window.RequestRedraw();
    // A false return puts the views at rest, which begins the rest whose length the next frame
    // must not count.
    ASSERT_FALSE(window.HeartBeatTimer());
    const Vector rested = camera.m_vPosition;
    // A key starts the flight a while after the views came to rest: the camera does not leap by the
    // rest's length.
    QTest::qWait(50);
    camera.m_fForwardSpeed = 1000.0f;
    ASSERT_TRUE(window.HeartBeatTimer());
    EXPECT_EQ(camera.m_vPosition, rested);
    // It flies from the next frame on.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            window.HeartBeatTimer();
            return !(camera.m_vPosition == rested);
        }));
    camera.m_fForwardSpeed = 0.0f;
}

TEST_F(HeartBeat, WithTheRenderThreadRunningTheViewsRestAndABrushAddedShowsInEveryView)
{
    // The missing-texture record the brush's faces take.
    MapDocumentFixture maps;
    // Pump runs the work queued for the GUI thread and returns how many items it ran, so 0 below
    // means nothing was queued while at rest.
    QueuedGuiThread gui;
    QTE_RenderThread thread;
    thread.Start();
    window.RequestRedraw();
    ASSERT_TRUE(WaitFor(
        [&]
        {
            gui.Pump();
            return Counters() == std::vector<int>(4, 0);
        }));
    std::vector<QImage> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(Panel(i).grab().toImage());
    // Drawn, the views rest: the thread hands over no heartbeat and does not wake.
    gui.Pump();
    EXPECT_TRUE(IdleThreadStaysAsleep("RenderThread"));
    EXPECT_EQ(gui.Pump(), 0);
    // A brush added and a redraw asked for wake it; the frames show the brush.
    MapDocumentFixture::AddBox(window.m_pDocument.get(), Vector(-64, -64, -64), Vector(64, 64, 64));
    window.RequestRedraw();
    ASSERT_TRUE(WaitFor(
        [&]
        {
            gui.Pump();
            return Counters() == std::vector<int>(4, 0);
        }));
    thread.Stop();
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NE(Panel(i).grab().toImage(), before[i]);
    }
}
} // namespace
