/*
 * Tests the thread that opens queued map files. Each file is queued with a serializer number and
 * taken off the queue newest first. Its opening steps are posted to a fake GUI thread, so loads,
 * windows and prompts appear only when the test pumps that thread. Fakes record console lines,
 * message boxes, storage loads and shell window actions. The tests cover duplicate paths, unknown
 * serializers, idling, pausing, cancelling, failed loads, the path length limit and progress
 * reports relayed from other threads.
 */
#include "document/DocLoaderThread.h"

#include "core/ThreadPauseFlags.h"
#include "document/Document.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/DocumentOpenFakes.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/RecordedProgress.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/support/ThreadWakeups.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace
{
class DocLoaderThread : public ::testing::Test
{
protected:
    // Stops the worker first, then clears any pause a test set, so the next test starts with the
    // loader thread unpaused.
    ~DocLoaderThread() override
    {
        loader.Stop();
        QTE_ResumeThreads();
    }

    // Runs the GUI thread's calls until the loader has asked for that many loads.
    bool PumpUntilLoads(size_t count)
    {
        // Each poll runs the queued GUI calls, because a load happens only when its posted step
        // runs on this thread. The result is WaitFor's own, and the tests assert on it.
        return WaitFor(
            [&]
            {
                gui.Pump();
                return storage.loads.size() >= count;
            });
    }

    // Declared last, the loader is destroyed before the fakes and the GUI queue it posts to.
    ConsoleLines console;
    RecordedPrompts prompts;
    DocumentOpenFakes fakes;
    // These are aliases into the fakes, kept for shorter checks.
    RecordedMapLoads& storage = fakes.storage;
    ShellWindows& shell = fakes.shell;
    QueuedGuiThread gui;
    QTE_DocLoaderThread loader;
};

// Queued a, b, c; opened c, b, a. Serializer numbers 1 and 2 come back as tags 0 and 1. Each
// opened item counts one startup closing.
TEST_F(DocLoaderThread, OpensTheFileQueuedLastFirstEachInANewWindow)
{
    ASSERT_TRUE(loader.Enqueue("/maps/a.tqm", 1));
    ASSERT_TRUE(loader.Enqueue("/maps/b.tqm", 2));
    ASSERT_TRUE(loader.Enqueue("/maps/c.tqm", 1));
    loader.Start();

    ASSERT_TRUE(PumpUntilLoads(3));
    EXPECT_EQ(storage.loads, (std::vector<std::string>{"/maps/c.tqm", "/maps/b.tqm", "/maps/a.tqm"}));
    EXPECT_EQ(storage.serializers,
              (std::vector<QTE_Serializer*>{SerializerTag(0), SerializerTag(1), SerializerTag(0)}));
    ASSERT_EQ(shell.windows.size(), 3u);
    EXPECT_EQ(shell.startupClosings, 3);
    EXPECT_STREQ(shell.windows[0]->m_szPath, "/maps/c.tqm");
}

// A recent map chosen again while its window is open activates that window, under any spelling of its path.
TEST_F(DocLoaderThread, AMapAlreadyOpenActivatesItsWindowInsteadOfASecondOne)
{
    ASSERT_TRUE(loader.Enqueue("/maps/a.tqm", 1));
    loader.Start();
    ASSERT_TRUE(PumpUntilLoads(1));
    ASSERT_EQ(shell.windows.size(), 1u);

    ASSERT_TRUE(loader.Enqueue("/maps/./a.tqm", 1));
    ASSERT_TRUE(loader.Enqueue("/maps/b.tqm", 1));
    ASSERT_TRUE(PumpUntilLoads(2));
    // The queue runs newest first, so b loads before the duplicate is handled. Waiting for two
    // loads alone would therefore miss the activation.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            gui.Pump();
            return shell.activations == 1;
        }));
    EXPECT_EQ(storage.loads, (std::vector<std::string>{"/maps/a.tqm", "/maps/b.tqm"}));
    EXPECT_EQ(shell.windows.size(), 2u);
    EXPECT_EQ(shell.startupClosings, 3);
}

// The orphan is queued last, so it is taken first. Its unknown serializer number 77 gives exactly
// one console line and one error box. The earlier item still loads, and only it reaches the
// new-map command.
TEST_F(DocLoaderThread, AnUnknownSerializerIsReportedOnceAndTheNextItemOpens)
{
    loader.Enqueue("/maps/next.tqm", 1);
    loader.Enqueue("/maps/orphan.xyz", 77);
    loader.Start();

    ASSERT_TRUE(PumpUntilLoads(1));
    EXPECT_EQ(storage.loads, std::vector<std::string>{"/maps/next.tqm"});
    EXPECT_EQ(std::count_if(console.lines.begin(), console.lines.end(),
                            [](const std::string& line)
                            {
                                return line.starts_with("Невозможно найти загрузчик файла /maps/orphan.xyz, "
                                                        "возможно отсутвует необходимый плагин");
                            }),
              1);
    EXPECT_EQ(shell.newCommands, 1);
    // The user sees it too.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(
        prompts.boxes[0].text.starts_with("Не удалось открыть файл /maps/orphan.xyz\n\nНевозможно найти "
                                          "загрузчик файла /maps/orphan.xyz"))
        << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
}

// The first wait lasts until the thread named DocumentLoader is found. It must stay asleep both
// before work arrives and after the work is done, and after Stop the helper reports -1 for it.
TEST_F(DocLoaderThread, AnIdleLoaderSleepsUntilAFileIsQueuedAndAStopWakesIt)
{
    loader.Start();
    ASSERT_TRUE(WaitFor([] { return VoluntarySwitchesOfThread("DocumentLoader") >= 0; }));
    EXPECT_TRUE(IdleThreadStaysAsleep("DocumentLoader"));
    ASSERT_TRUE(loader.Enqueue("/maps/a.tqm", 1));
    ASSERT_TRUE(PumpUntilLoads(1));
    EXPECT_TRUE(IdleThreadStaysAsleep("DocumentLoader"));
    loader.Stop();
    EXPECT_EQ(VoluntarySwitchesOfThread("DocumentLoader"), -1);
}

TEST_F(DocLoaderThread, APausedLoaderSleepsWithItsItemsUntilTheResumeWakesIt)
{
    // The pause is set before Start, so the queued item waits. One pump then shows that nothing
    // was loaded until the resume.
    QTE_PauseThread(QTE_PAUSE_DOCUMENT_LOADER);
    loader.Start();
    loader.Enqueue("/maps/a.tqm", 1);
    ASSERT_TRUE(WaitFor([] { return VoluntarySwitchesOfThread("DocumentLoader") >= 0; }));
    EXPECT_TRUE(IdleThreadStaysAsleep("DocumentLoader"));
    gui.Pump();
    EXPECT_TRUE(storage.loads.empty());

    QTE_ResumeThreads();
    ASSERT_TRUE(PumpUntilLoads(1));
    EXPECT_EQ(storage.loads, std::vector<std::string>{"/maps/a.tqm"});
}

// Cancelling the game choice uses up item a: it gets a new-map command and one startup closing but
// no load. The already open document keeps its empty path.
TEST_F(DocLoaderThread, ACancelledGameChoiceConsumesTheItemAndLeavesTheOpenMapAlone)
{
    QTE_Document openMap;
    shell.cancelChoice = true;
    loader.Enqueue("/maps/a.tqm", 1);
    loader.Start();
    ASSERT_TRUE(WaitFor(
        [&]
        {
            gui.Pump();
            return shell.newCommands == 1;
        }));
    EXPECT_EQ(shell.startupClosings, 1);

    shell.cancelChoice = false;
    loader.Enqueue("/maps/b.tqm", 1);
    ASSERT_TRUE(PumpUntilLoads(1));
    EXPECT_EQ(storage.loads, std::vector<std::string>{"/maps/b.tqm"});
    EXPECT_EQ(shell.newCommands, 2);
    EXPECT_STREQ(openMap.m_szPath, "");
}

// The window made for the failed load is closed without asking. The only box is the error with its
// error icon.
TEST_F(DocLoaderThread, AFailedLoadClosesItsNewWindowUnasked)
{
    loader.Enqueue("/maps/bad.tqm", 1);
    loader.Start();
    ASSERT_TRUE(PumpUntilLoads(1));
    EXPECT_EQ(shell.closedUnasked, 1);
    EXPECT_TRUE(shell.windows.empty());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Не удалось открыть файл /maps/bad.tqm");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
}

// A path of 255 characters, the slash plus 254 letters, is accepted; one of 256 is refused and
// logged.
TEST_F(DocLoaderThread, APathThatDoesNotFitAnItemIsRefused)
{
    EXPECT_TRUE(loader.Enqueue(("/" + std::string(254, 'a')).c_str(), 1));
    EXPECT_FALSE(loader.Enqueue(("/" + std::string(255, 'a')).c_str(), 1));
    EXPECT_TRUE(console.Contains("Путь длиннее 255 символов, файл не открыт: /aaa"));
}

// Adds a recorder of progress reports; reports aliases its lines.
class ProgressRelay : public DocLoaderThread
{
protected:
    RecordedProgress progress;
    std::vector<std::string>& reports = progress.Lines();
};

// Called on the GUI thread itself, each report runs at once and is recorded with its argument as
// given, so nothing is posted.
TEST_F(ProgressRelay, ReportsFromTheGuiThreadRunAtOnceAndInOrder)
{
    loader.ProgressBegin(3, "гружу браши");
    EXPECT_EQ(reports, std::vector<std::string>{"гружу браши 3"});
    loader.ProgressStep(-2);
    loader.ProgressEnd();
    EXPECT_EQ(reports, (std::vector<std::string>{"гружу браши 3", "step -2", "end"}));
    EXPECT_EQ(gui.Posted(), 0);
}

TEST_F(ProgressRelay, ReportsOfTwoOtherThreadsArriveInOrderWithTheirOwnArguments)
{
    // Reports from other threads arrive through posted calls, so the test pumps the GUI thread
    // while waiting for each.
    progress.ExpectTwoReportersInOrder(loader,
                                       [&](const std::function<bool()>& done)
                                       {
                                           return WaitFor(
                                               [&]
                                               {
                                                   gui.Pump();
                                                   return done();
                                               });
                                       });
}

// Stop comes while one opening step is posted. Pumping runs that call, which then neither sends a
// new-map command nor loads.
TEST_F(DocLoaderThread, StoppingWithAnOpeningStepPendingCancelsItWithoutDeadlock)
{
    loader.Enqueue("/maps/a.tqm", 1);
    loader.Start();
    ASSERT_TRUE(WaitFor([&] { return gui.Posted() == 1; }));

    loader.Stop();
    EXPECT_EQ(gui.Pump(), 1); // the cancelled call finds nothing to do
    EXPECT_EQ(shell.newCommands, 0);
    EXPECT_TRUE(storage.loads.empty());

    // Another thread's report after the stop neither waits nor reaches the window.
    std::thread late([&] { loader.ProgressEnd(); });
    late.join();
    EXPECT_EQ(gui.Posted(), 0);
}
} // namespace
