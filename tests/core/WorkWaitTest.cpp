/*
 * Runs a real thread that loops on a QTE_WorkWait until the wait stops, taking one piece of work
 * each time a flag set through Wake is found. The tests check three things: a pause under
 * QTE_PAUSE_DOCUMENT_LOADER keeps the worker asleep even with work pending, QTE_ResumeThreads lets
 * it take that work, and Stop ends the loop whether paused or not. Sleep is judged from outside by
 * the thread's name, through the ThreadWakeups helpers.
 */
#include "core/WorkWait.h"

#include "tests/support/ThreadWakeups.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <thread>

namespace
{
// The worker thread takes this name so that the helpers can find it among the process's threads.
constexpr const char* WAITING_THREAD_NAME = "WaitingWorker";

// A worker that waits in its wait for a piece of work (a flag set through the wake) and counts the pieces
// it took, until the wait stops.
class WaitingWorker
{
public:
    WaitingWorker()
        : m_Thread(
              [this]
              {
                  pthread_setname_np(pthread_self(), WAITING_THREAD_NAME);
                  // Wait returns true each time the predicate holds, after running the second
                  // callable to clear the flag. Each true return is counted as one piece taken,
                  // and a false return ends the loop.
                  while (wait.Wait([this] { return m_bWork; }, [this] { m_bWork = false; }))
                      ++taken;
                  ended = true;
              })
    {
    }
    ~WaitingWorker()
    {
        // Stop comes before join so the thread can leave its wait. Resuming afterwards keeps a
        // pause set by a test from outlasting that test.
        wait.Stop();
        m_Thread.join();
        QTE_ResumeThreads();
    }

    void GiveWork()
    {
        wait.Wake([this] { m_bWork = true; });
    }

    QTE_WorkWait wait{QTE_PAUSE_DOCUMENT_LOADER};
    std::atomic<int> taken{0};
    std::atomic<bool> ended{false};

private:
    // Under the wait's lock.
    bool m_bWork = false;
    std::thread m_Thread;
};
} // namespace

TEST(WorkWait, APausedWorkerSleepsWithItsWorkThereAndTakesItOnceResumed)
{
    WaitingWorker worker;
    worker.GiveWork();
    ASSERT_TRUE(WaitFor([&] { return worker.taken == 1; }));

    QTE_PauseThread(QTE_PAUSE_DOCUMENT_LOADER);
    worker.GiveWork();
    // The second piece is pending, yet the paused worker neither wakes nor takes it.
    EXPECT_TRUE(IdleThreadStaysAsleep(WAITING_THREAD_NAME));
    EXPECT_EQ(worker.taken, 1);
    QTE_ResumeThreads();
    EXPECT_TRUE(WaitFor([&] { return worker.taken == 2; }));
    EXPECT_TRUE(IdleThreadStaysAsleep(WAITING_THREAD_NAME));
}

TEST(WorkWait, AStopEndsTheWaitPausedOrNot)
{
    for (const bool paused : {false, true})
    {
        SCOPED_TRACE(paused ? "paused" : "waiting for work");
        WaitingWorker worker;
        // Waits until the helper can read the named thread's switch count, so the worker runs
        // before it is paused or stopped.
        ASSERT_TRUE(WaitFor([] { return VoluntarySwitchesOfThread(WAITING_THREAD_NAME) >= 0; }));
        if (paused)
        {
            QTE_PauseThread(QTE_PAUSE_DOCUMENT_LOADER);
            worker.GiveWork();
        }
        worker.wait.Stop();
        EXPECT_TRUE(WaitFor([&] { return worker.ended.load(); }));
        EXPECT_EQ(worker.taken, 0);
        // Once stopped, Rest returns false and the wait stays ended.
        EXPECT_FALSE(worker.wait.Rest(std::chrono::milliseconds(1)));
    }
}
