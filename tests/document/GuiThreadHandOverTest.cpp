/*
 * Tests that QTE_GuiThreadHandOver's Synchronize, called from a worker thread, posts its function
 * to a queued GUI thread and blocks until that queue is pumped. It also checks that Cancel
 * releases a blocked worker with false and makes later calls fail, and that a call made on the GUI
 * thread runs at once without posting. QueuedGuiThread treats the test's own thread as the GUI
 * thread: Posted counts queued calls and Pump runs them there.
 */
#include "document/GuiThreadHandOver.h"

#include "tests/support/QueuedGuiThread.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
TEST(GuiThreadHandOver, TheCallRunsOnTheGuiThreadWhileTheWorkerWaits)
{
    QueuedGuiThread gui;
    QTE_GuiThreadHandOver handOver;
    std::thread::id ranOn;
    // -1 means Synchronize has not returned yet; the worker stores 1 or 0 from its bool result.
    std::atomic<int> result{-1};
    std::thread worker(
        [&] { result = handOver.Synchronize([&] { ranOn = std::this_thread::get_id(); }) ? 1 : 0; });
    // Waiting for the post before checking result shows that the worker is blocked inside
    // Synchronize, not merely still starting.
    ASSERT_TRUE(WaitFor([&] { return gui.Posted() == 1; }));
    EXPECT_EQ(result.load(), -1);
    gui.Pump();
    worker.join();
    EXPECT_EQ(result.load(), 1);
    // Pump ran the function on the test thread, so its id is the one recorded.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(GuiThreadHandOver, CancelReleasesAWaitingWorkerAndRefusesLaterCalls)
{
    QueuedGuiThread gui;
    int runs = 0;
    std::atomic<int> first{-1};
    std::atomic<int> second{-1};
    {
        QTE_GuiThreadHandOver handOver;
        std::thread worker(
            [&]
            {
                first = handOver.Synchronize([&] { ++runs; }) ? 1 : 0;
                second = handOver.Synchronize([&] { ++runs; }) ? 1 : 0;
            });
        // The worker is now blocked in its first call.
        ASSERT_TRUE(WaitFor([&] { return gui.Posted() == 1; }));
        // Joining here without the cancel would never return.
        handOver.Cancel();
        worker.join();
    }
    // The posted call outlives the hand-over and does nothing.
    gui.Pump();
    EXPECT_EQ(first.load(), 0);
    EXPECT_EQ(second.load(), 0);
    // Neither function ran: the first call was cancelled, the second was refused after Cancel, and
    // pumping the posted call later changed nothing.
    EXPECT_EQ(runs, 0);
}

TEST(GuiThreadHandOver, OnTheGuiThreadTheCallRunsAtOnce)
{
    QueuedGuiThread gui;
    QTE_GuiThreadHandOver handOver;
    int runs = 0;
    // Called on the GUI thread itself, Synchronize runs the function inline and returns true, so
    // nothing is posted.
    EXPECT_TRUE(handOver.Synchronize([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(gui.Posted(), 0);
}
} // namespace
