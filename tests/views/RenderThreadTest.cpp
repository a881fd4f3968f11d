#include "views/RenderThread.h"

#include "core/ActiveDocument.h"
#include "core/ThreadPauseFlags.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// A window that counts its heartbeats and the threads they ran on.
struct HeartBeatWindow : QTE_DocumentWindowLink
{
    int heartBeats = 0;
    bool offGuiThread = false;
    bool closing = false;
    std::thread::id guiThread = std::this_thread::get_id();

    void RequestRedraw() override {}
    void RefreshHistoryList() override {}
    bool IsClosing() const override { return closing; }
    void SetFileName(const char*) override {}
    void HeartBeatTimer() override
    {
        ++heartBeats;
        offGuiThread |= std::this_thread::get_id() != guiThread;
    }
};

// Read and written on the GUI thread only.
QTE_Document* g_activeDocument = nullptr;

class RenderThread : public ::testing::Test
{
protected:
    RenderThread() : document(fixture.NewDocument())
    {
        document->m_pWindow = &window;
        QTE_SetActiveDocumentQuery([] { return g_activeDocument; });
        g_activeDocument = document.get();
    }
    ~RenderThread() override
    {
        thread.Stop();
        QTE_ThreadPauseFlags[QTE_PAUSE_RENDER_THREAD] = 0;
        g_activeDocument = nullptr;
        QTE_SetActiveDocumentQuery(nullptr);
    }

    // Runs the GUI thread's calls until the window has had that many heartbeats.
    bool PumpUntilHeartBeats(int count)
    {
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

TEST_F(RenderThread, TheHeartBeatAnswersHowLongTheThreadRests)
{
    struct Case
    {
        const char* name;
        bool active;
        bool ready;
        bool closing;
        QTE_RenderThread::Pace pace;
        int heartBeats;
    };
    const Case cases[] = {
        {"no active document", false, true, false, QTE_RenderThread::PACE_IDLE, 0},
        {"document not ready", true, false, false, QTE_RenderThread::PACE_NONE, 0},
        {"window closing", true, true, true, QTE_RenderThread::PACE_NONE, 0},
        {"ready", true, true, false, QTE_RenderThread::PACE_SHORT, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.heartBeats = 0;
        g_activeDocument = c.active ? document.get() : nullptr;
        document->m_bReady = c.ready;
        window.closing = c.closing;
        EXPECT_EQ(QTE_RenderThread::SyncHeartBeat(), c.pace);
        EXPECT_EQ(window.heartBeats, c.heartBeats);
    }
}

TEST_F(RenderThread, HeartBeatsRunOnTheGuiThreadOneAtATime)
{
    thread.Start();
    ASSERT_TRUE(PumpUntilHeartBeats(5));
    EXPECT_FALSE(window.offGuiThread);
    // The thread waits for each heartbeat: never more than one is queued.
    EXPECT_LE(gui.Posted(), 1);
}

TEST_F(RenderThread, PausedNoHeartBeatIsHandedOverUntilResumed)
{
    QTE_ThreadPauseFlags[QTE_PAUSE_RENDER_THREAD] = 1;
    thread.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gui.Posted(), 0);
    QTE_ThreadPauseFlags[QTE_PAUSE_RENDER_THREAD] = 0;
    EXPECT_TRUE(PumpUntilHeartBeats(1));
}

TEST_F(RenderThread, WithoutADocumentOrAReadyOneNothingIsDrawnAndTheThreadGoesOn)
{
    thread.Start();
    g_activeDocument = nullptr;
    ASSERT_TRUE(WaitFor([&] { return gui.Pump() > 0; }));
    EXPECT_EQ(window.heartBeats, 0);
    g_activeDocument = document.get();
    document->m_bReady = false;
    ASSERT_TRUE(WaitFor([&] { return gui.Pump() > 0; }));
    EXPECT_EQ(window.heartBeats, 0);
    document->m_bReady = true;
    EXPECT_TRUE(PumpUntilHeartBeats(1));
}

TEST_F(RenderThread, StoppingCancelsAHeartBeatNotYetBegun)
{
    thread.Start();
    ASSERT_TRUE(WaitFor([&] { return gui.Posted() > 0; }));
    // The GUI thread joins while the thread waits for it: the waiting heartbeat is cancelled.
    thread.Stop();
    gui.Pump();
    EXPECT_EQ(window.heartBeats, 0);
}

TEST_F(RenderThread, AWindowClosedWhileTheThreadRunsIsNeverReachedAgain)
{
    thread.Start();
    ASSERT_TRUE(PumpUntilHeartBeats(2));
    window.closing = true;
    ASSERT_TRUE(WaitFor([&] { return gui.Pump() > 0; }));
    const int before = window.heartBeats;
    g_activeDocument = nullptr;
    document.reset();
    ASSERT_TRUE(WaitFor([&] { return gui.Pump() > 0; }));
    EXPECT_EQ(window.heartBeats, before);
    thread.Stop();
}
} // namespace
