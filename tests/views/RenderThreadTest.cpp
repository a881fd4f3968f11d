/*
 * Tests the render thread, which has the GUI thread run the active document window's heartbeat
 * and, from its answer, either beats again soon or sleeps until something wakes it. The fixture
 * links a map document to a HeartBeatWindow that counts its beats, and answers the active-document
 * query from g_activeDocument. QueuedGuiThread holds posted calls until the test runs them with
 * Pump on its own thread. Cases call SyncHeartBeat directly, then wake, pause, stop and close
 * around a started thread.
 */
#include "views/RenderThread.h"

#include "core/ActiveDocument.h"
#include "core/ThreadPauseFlags.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/HeartBeatWake.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/ThreadWakeups.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
// A window that counts its heartbeats and the threads they ran on; its views still have redraws to do
// while pending is set.
struct HeartBeatWindow : QTE_DocumentWindowLink
{
    int heartBeats = 0;
    bool offGuiThread = false;
    bool closing = false;
    bool pending = true;
    // Captured when the fixture is built, so the test thread, which is also the one calling Pump,
    // counts as the GUI thread.
    std::thread::id guiThread = std::this_thread::get_id();

    void RequestRedraw() override {}
    void RefreshHistoryList() override {}
    bool IsClosing() const override { return closing; }
    void SetFileName(const char*) override {}
    bool HeartBeatTimer() override
    {
        ++heartBeats;
        offGuiThread |= std::this_thread::get_id() != guiThread;
        // True tells the caller a view still has a redraw to do, which SyncHeartBeat turns into
        // PACE_SHORT.
        return pending;
    }
};

// A viewport that asks for a redraw as the editor's do.
struct RequestingViewport : QTE_DocumentViewport
{
    QTE_Frustum& ViewFrustum() override { std::abort(); }
    int RenderType() const override { return RENDER_WIREFRAME; }
};

// Read and written on the GUI thread only.
QTE_Document* g_activeDocument = nullptr;

class RenderThread : public ::testing::Test
{
protected:
    // The document comes from fixture, declared before it and so already built. The query reads
    // g_activeDocument on each call, so tests switch the active document by plain assignment.
    RenderThread() : document(fixture.NewDocument())
    {
        document->m_pWindow = &window;
        QTE_SetActiveDocumentQuery([] { return g_activeDocument; });
        g_activeDocument = document.get();
    }
    // Stop comes first so no heartbeat is posted or run during teardown; ResumeThreads clears a
    // pause a test may leave set.
    ~RenderThread() override
    {
        thread.Stop();
        QTE_ResumeThreads();
        g_activeDocument = nullptr;
        QTE_SetActiveDocumentQuery(nullptr);
    }

    // Runs the GUI thread's calls until the window has had that many heartbeats.
    bool PumpUntilHeartBeats(int count)
    {
        // Each try pumps the GUI queue once, and the WaitFor result is passed back so callers can
        // ASSERT on it.
        return WaitFor(
            [&]
            {
                gui.Pump();
                return window.heartBeats >= count;
            });
    }

    MapDocumentFixture fixture;
    HeartBeatWindow window;
    std::unique_ptr<QTE_Document> document;
    QueuedGuiThread gui;
    QTE_RenderThread thread;
};

// Only an active, ready, not-closing document reaches the window's HeartBeatTimer. "window
// closing" gives PACE_REST with 0 beats, while "a view still to redraw" gives 1 beat and
// PACE_SHORT.
TEST_F(RenderThread, TheHeartBeatAnswersWhetherTheThreadBeatsAgainOrRests)
{
    struct Case
    {
        const char* name;
        bool active;
        bool ready;
        bool closing;
        bool pending;
        QTE_RenderThread::Pace pace;
        int heartBeats;
    };
    const Case cases[] = {
        {"no active document", false, true, false, true, QTE_RenderThread::PACE_REST, 0},
        {"document not ready", true, false, false, true, QTE_RenderThread::PACE_REST, 0},
        {"window closing", true, true, true, true, QTE_RenderThread::PACE_REST, 0},
        {"a view still to redraw", true, true, false, true, QTE_RenderThread::PACE_SHORT, 1},
        {"the views at rest", true, true, false, false, QTE_RenderThread::PACE_REST, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.heartBeats = 0;
        g_activeDocument = c.active ? document.get() : nullptr;
        document->m_bReady = c.ready;
        window.closing = c.closing;
        window.pending = c.pending;
        EXPECT_EQ(QTE_RenderThread::SyncHeartBeat(), c.pace);
        EXPECT_EQ(window.heartBeats, c.heartBeats);
    }
}

TEST_F(RenderThread, HeartBeatsRunOnTheGuiThreadOneAtATime)
{
    thread.Start();
    ASSERT_TRUE(PumpUntilHeartBeats(5));
    // Every beat ran on the pumping thread, never on the render thread itself.
    EXPECT_FALSE(window.offGuiThread);
    // The thread waits for each heartbeat: never more than one is queued.
    EXPECT_LE(gui.Posted(), 1);
}

// Each case starts its own local QTE_RenderThread with pending false, so the first heartbeat finds
// nothing to draw.
TEST_F(RenderThread, WithNothingToDrawTheThreadSleepsUntilAWakeThenBeats)
{
    struct Case
    {
        const char* name;
        bool active;
        bool ready;
        int heartBeats;
    };
    const Case cases[] = {
        {"no active document", false, true, 0},
        {"document not ready", true, false, 0},
        {"the views at rest", true, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_activeDocument = c.active ? document.get() : nullptr;
        document->m_bReady = c.ready;
        window.pending = false;
        window.heartBeats = 0;
        QTE_RenderThread resting;
        resting.Start();
        // The first heartbeat runs at once and finds nothing to do.
        ASSERT_TRUE(WaitFor([&] { return gui.Pump() > 0; }));
        EXPECT_EQ(window.heartBeats, c.heartBeats);
        EXPECT_TRUE(IdleThreadStaysAsleep("RenderThread"));
        EXPECT_EQ(gui.Pump(), 0);
        // A redraw request wakes it: the ready document's window gets its heartbeat.
        g_activeDocument = document.get();
        document->m_bReady = true;
        QTE_WakeHeartBeat();
        EXPECT_TRUE(PumpUntilHeartBeats(c.heartBeats + 1));
        resting.Stop();
    }
}

TEST_F(RenderThread, AViewportRedrawRequestWakesTheRestingThread)
{
    window.pending = false;
    thread.Start();
    ASSERT_TRUE(PumpUntilHeartBeats(1));
    // Asserted idle first, so the second heartbeat can only come from the redraw request.
    ASSERT_TRUE(IdleThreadStaysAsleep("RenderThread"));
    RequestingViewport viewport;
    viewport.RequestRedraw();
    EXPECT_TRUE(PumpUntilHeartBeats(2));
}

TEST_F(RenderThread, StoppingWakesAndEndsASleepingThread)
{
    window.pending = false;
    thread.Start();
    ASSERT_TRUE(PumpUntilHeartBeats(1));
    thread.Stop();
    // Stopped, it is woken by nothing.
    QTE_WakeHeartBeat();
    EXPECT_EQ(gui.Pump(), 0);
}

TEST_F(RenderThread, APausedThreadSleepsThroughWakesAndTheResumeBringsTheHeartBeat)
{
    QTE_PauseThread(QTE_PAUSE_RENDER_THREAD);
    thread.Start();
    // Any non-negative count is taken as the thread being there to watch.
    ASSERT_TRUE(WaitFor([] { return VoluntarySwitchesOfThread("RenderThread") >= 0; }));
    QTE_WakeHeartBeat();
    EXPECT_TRUE(IdleThreadStaysAsleep("RenderThread"));
    EXPECT_EQ(gui.Posted(), 0);
    QTE_ResumeThreads();
    EXPECT_TRUE(PumpUntilHeartBeats(1));
}

TEST_F(RenderThread, StoppingCancelsAHeartBeatNotYetBegun)
{
    thread.Start();
    ASSERT_TRUE(WaitFor([&] { return gui.Posted() > 0; }));
    // The GUI thread joins while the thread waits for it: the waiting heartbeat is cancelled.
    thread.Stop();
    // Running the queue after Stop must not reach the window.
    gui.Pump();
    EXPECT_EQ(window.heartBeats, 0);
}

TEST_F(RenderThread, AWindowClosedWhileTheThreadRunsIsNeverReachedAgain)
{
    thread.Start();
    ASSERT_TRUE(PumpUntilHeartBeats(2));
    window.closing = true;
    // One more posted call runs so the thread meets the closing window and rests; the count is
    // read after that.
    ASSERT_TRUE(WaitFor([&] { return gui.Pump() > 0; }));
    const int before = window.heartBeats;
    g_activeDocument = nullptr;
    // With the document destroyed and the query returning null, the woken heartbeat must touch
    // neither.
    document.reset();
    QTE_WakeHeartBeat();
    ASSERT_TRUE(WaitFor([&] { return gui.Pump() > 0; }));
    EXPECT_EQ(window.heartBeats, before);
    thread.Stop();
}
} // namespace
