/*
 * Tests the hop to the application thread. Calls posted from that thread run at once, and calls
 * from other threads queue and run in order when its event loop spins. Through the document loader
 * thread, queued maps open on the application thread in reverse order, and progress reports from
 * other threads keep their order and arguments. Stopping the loader with a step still pending
 * neither deadlocks nor runs the step later. The fixture installs a counting call hub and restores
 * the previous one on teardown.
 */
#include "ui/QtGuiThreadCalls.h"

#include "document/DocLoaderThread.h"
#include "document/Document.h"
#include "tests/support/DocumentOpenFakes.h"
#include "tests/support/RecordedProgress.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/TestApplication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Counts the calls handed to the application's queue.
struct CountedQtCalls : QTE_QtGuiThreadCalls
{
    // Atomic because Post is called from other threads while the test reads the count.
    std::atomic<int> posted{0};
    void Post(std::function<void()> call) override
    {
        ++posted;
        QTE_QtGuiThreadCalls::Post(std::move(call));
    }
};

bool OnApplicationThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs the application's event loop until the condition holds or ten seconds have passed.
bool RunEventLoopUntil(const std::function<bool()>& done)
{
    // A local loop with a 1 ms poll lets posted calls run between checks. The single-shot timer
    // quits after ten seconds, and the final done() gives the answer either way.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop,
                     [&]
                     {
                         if (done())
                             loop.quit();
                     });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    poll.start(1);
    // Skips the loop entirely when the condition already holds.
    if (!done())
        loop.exec();
    return done();
}

class QtGuiThreadCalls : public ::testing::Test
{
protected:
    // The previous hub is captured in the initializer, before this fixture's own is installed.
    QtGuiThreadCalls() : previous(QTE_GetGuiThreadCalls())
    {
        EnsureTestApplication();
        QTE_SetGuiThreadCalls(&gui);
    }
    ~QtGuiThreadCalls() override
    {
        // The loader stops before the hub it posts through is removed.
        loader.Stop();
        // Calls the stop cancelled still wait in the queue; they find nothing to do.
        QCoreApplication::processEvents();
        QTE_SetGuiThreadCalls(previous);
    }

    QTE_GuiThreadCalls* previous;
    CountedQtCalls gui;
    DocumentOpenFakes fakes;
    RecordedProgress progress;
    // Declared after progress, so the reference binds to an already constructed member.
    std::vector<std::string>& reports = progress.Lines();
    QTE_DocLoaderThread loader;
};

TEST_F(QtGuiThreadCalls, CallsFromAnotherThreadRunOnTheApplicationThreadInTheOrderPosted)
{
    std::vector<int> order;
    bool ranAtOnce = false;
    // On the application thread the call runs inline and is not counted as posted.
    QTE_PostToGuiThread([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
    EXPECT_TRUE(gui.IsGuiThread());
    EXPECT_EQ(gui.posted, 0);

    std::atomic<bool> otherIsGui{true};
    std::thread other(
        [&]
        {
            otherIsGui = gui.IsGuiThread();
            for (int i = 0; i < 100; ++i)
                QTE_PostToGuiThread([&order, i] { order.push_back(OnApplicationThread() ? i : -1); });
        });
    other.join();
    EXPECT_FALSE(otherIsGui);
    EXPECT_TRUE(order.empty()); // nothing runs before the loop does

    // Each call stores i only when it ran on the application thread and -1 otherwise, so order[i]
    // == i checks both the thread and the order.
    ASSERT_TRUE(RunEventLoopUntil([&] { return order.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
}

TEST_F(QtGuiThreadCalls, MapsQueuedAsABCOpenAsCBAEachInItsOwnWindow)
{
    // The second argument comes back as the serializer tag: 1, 2, 1 give tags 0, 1, 0.
    ASSERT_TRUE(loader.Enqueue("/maps/a.tqm", 1));
    ASSERT_TRUE(loader.Enqueue("/maps/b.tqm", 2));
    ASSERT_TRUE(loader.Enqueue("/maps/c.tqm", 1));
    loader.Start();

    ASSERT_TRUE(RunEventLoopUntil([&] { return fakes.storage.loads.size() == 3; }));
    // Opened in reverse of the queue order.
    EXPECT_EQ(fakes.storage.loads, (std::vector<std::string>{"/maps/c.tqm", "/maps/b.tqm", "/maps/a.tqm"}));
    EXPECT_EQ(fakes.storage.serializers,
              (std::vector<QTE_Serializer*>{SerializerTag(0), SerializerTag(1), SerializerTag(0)}));
    ASSERT_EQ(fakes.shell.windows.size(), 3u);
    // The last window belongs to a, the last map loaded.
    EXPECT_STREQ(fakes.shell.windows[2]->m_szPath, "/maps/a.tqm");
    // Each opening step closes the progress display on the application thread.
    EXPECT_EQ(reports, (std::vector<std::string>{"close", "close", "close"}));
}

TEST_F(QtGuiThreadCalls, ReportsOfTwoOtherThreadsArriveInOrderWithTheirOwnArguments)
{
    // On the application thread a report reaches the progress record at once: a begin with 2 and
    // "здесь" records "здесь 2".
    loader.ProgressBegin(2, "здесь");
    EXPECT_EQ(reports, std::vector<std::string>{"здесь 2"});
    reports.clear();

    progress.ExpectTwoReportersInOrder(loader, RunEventLoopUntil);
}

TEST_F(QtGuiThreadCalls, StoppingWithAnOpeningStepPendingDoesNotDeadlock)
{
    loader.Enqueue("/maps/a.tqm", 1);
    loader.Start();
    // The loader waits for the application thread, which is not running its loop.
    ASSERT_TRUE(WaitFor([&] { return gui.posted == 1; }));

    loader.Stop();
    QCoreApplication::processEvents();
    // Nothing of the pending opening step ran.
    EXPECT_EQ(fakes.shell.newCommands, 0);
    EXPECT_TRUE(fakes.storage.loads.empty());

    // A report from another thread after the stop neither waits nor reaches the window.
    std::thread late([&] { loader.ProgressEnd(); });
    late.join();
    // Still 1: the late report was never posted.
    EXPECT_EQ(gui.posted, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.empty());
}
} // namespace
