#include "document/DocLoaderThread.h"

#include "core/ThreadPauseFlags.h"
#include "document/Document.h"
#include "document/DocumentOpenShell.h"
#include "document/DocumentServices.h"
#include "tests/document/QueuedGuiThread.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Serializers are only handed through; distinct addresses stand for two of them.
char g_serializerTags[2];
QTE_Serializer* SerializerTag(int n)
{
    return reinterpret_cast<QTE_Serializer*>(&g_serializerTags[n]);
}

// Identities 1 and 2 name a serializer; a path containing "bad" fails to load.
struct LoadRecorder : QTE_DocumentServices
{
    std::vector<std::string> loads;
    std::vector<QTE_Serializer*> serializers;

    QTE_Serializer* FindSerializerByUID(uint32_t uid) override
    {
        return uid == 1 || uid == 2 ? SerializerTag(static_cast<int>(uid) - 1) : nullptr;
    }
    bool DeSerialize(QTE_Document*, const char* path, QTE_Serializer* serializer) override
    {
        loads.emplace_back(path);
        serializers.push_back(serializer);
        return std::string(path).find("bad") == std::string::npos;
    }
};

// The shell's windows as a list of documents; the game choice is cancelled while asked to.
struct ShellWindows : QTE_DocumentOpenShell
{
    std::vector<std::unique_ptr<QTE_Document>> windows;
    bool cancelChoice = false;
    int newCommands = 0;
    int startupClosings = 0;
    int closedUnasked = 0;

    QTE_Document* CreateNewDocument() override
    {
        ++newCommands;
        if (cancelChoice)
            return nullptr;
        windows.push_back(std::make_unique<QTE_Document>());
        return windows.back().get();
    }
    void CloseStartupScreen() override { ++startupClosings; }
    void CloseDocument(QTE_Document* document) override
    {
        ++closedUnasked;
        std::erase_if(windows, [document](const auto& window) { return window.get() == document; });
    }
};

class DocLoaderThread : public ::testing::Test
{
protected:
    DocLoaderThread()
    {
        QTE_SetDocumentServices(&storage);
        QTE_SetDocumentOpenShell(&shell);
    }
    ~DocLoaderThread() override
    {
        loader.Stop();
        QTE_ThreadPauseFlags[QTE_PAUSE_DOCUMENT_LOADER] = 0;
        QTE_SetDocumentOpenShell(nullptr);
        QTE_SetDocumentServices(nullptr);
    }

    // Runs the GUI thread's calls until the loader has asked for that many loads.
    bool PumpUntilLoads(size_t count)
    {
        return WaitFor(
            [&]
            {
                gui.Pump();
                return storage.loads.size() >= count;
            });
    }

    ConsoleLines console;
    LoadRecorder storage;
    ShellWindows shell;
    QueuedGuiThread gui;
    QTE_DocLoaderThread loader;
};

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
}

TEST_F(DocLoaderThread, PausedItemsWaitUntilThePauseEnds)
{
    QTE_ThreadPauseFlags[QTE_PAUSE_DOCUMENT_LOADER] = 1;
    loader.Start();
    loader.Enqueue("/maps/a.tqm", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gui.Pump();
    EXPECT_TRUE(storage.loads.empty());

    QTE_ThreadPauseFlags[QTE_PAUSE_DOCUMENT_LOADER] = 0;
    ASSERT_TRUE(PumpUntilLoads(1));
    EXPECT_EQ(storage.loads, std::vector<std::string>{"/maps/a.tqm"});
}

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

TEST_F(DocLoaderThread, AFailedLoadClosesItsNewWindowUnasked)
{
    loader.Enqueue("/maps/bad.tqm", 1);
    loader.Start();
    ASSERT_TRUE(PumpUntilLoads(1));
    EXPECT_EQ(shell.closedUnasked, 1);
    EXPECT_TRUE(shell.windows.empty());
}

TEST_F(DocLoaderThread, APathThatDoesNotFitAnItemIsRefused)
{
    EXPECT_TRUE(loader.Enqueue(("/" + std::string(254, 'a')).c_str(), 1));
    EXPECT_FALSE(loader.Enqueue(("/" + std::string(255, 'a')).c_str(), 1));
    EXPECT_TRUE(console.Contains("Путь длиннее 255 символов, файл не открыт: /aaa"));
}

std::vector<std::string> g_reports;
const QTE_ProgressWindowCalls g_recordingWindow = {
    [](int total, const char* caption)
    { g_reports.push_back(std::string(caption) + " " + std::to_string(total)); },
    [](int n) { g_reports.push_back("step " + std::to_string(n)); }, [] { g_reports.push_back("end"); }};

class ProgressRelay : public DocLoaderThread
{
protected:
    ProgressRelay()
    {
        g_reports.clear();
        QTE_DocLoaderThread::SetProgressWindow(&g_recordingWindow);
    }
    ~ProgressRelay() override { QTE_DocLoaderThread::SetProgressWindow(nullptr); }
};

TEST_F(ProgressRelay, ReportsFromTheGuiThreadRunAtOnceAndInOrder)
{
    loader.ProgressBegin(3, "гружу браши");
    EXPECT_EQ(g_reports, std::vector<std::string>{"гружу браши 3"});
    loader.ProgressStep(-2);
    loader.ProgressEnd();
    EXPECT_EQ(g_reports, (std::vector<std::string>{"гружу браши 3", "step -2", "end"}));
    EXPECT_EQ(gui.Posted(), 0);
}

TEST_F(ProgressRelay, ReportsOfTwoOtherThreadsArriveInOrderWithTheirOwnArguments)
{
    auto report = [this](const char* caption, int total)
    {
        for (int i = 0; i < 50; ++i)
        {
            loader.ProgressBegin(total, caption);
            loader.ProgressStep(total);
        }
        loader.ProgressEnd();
    };
    std::atomic<int> finished{0};
    std::thread first(
        [&]
        {
            report("first", 1);
            ++finished;
        });
    std::thread second(
        [&]
        {
            report("second", 2);
            ++finished;
        });
    EXPECT_TRUE(WaitFor(
        [&]
        {
            gui.Pump();
            return finished == 2;
        }));
    first.join();
    second.join();

    std::vector<std::string> firstReports, secondReports;
    for (const std::string& line : g_reports)
    {
        if (line == "first 1" || line == "step 1")
            firstReports.push_back(line);
        else if (line == "second 2" || line == "step 2")
            secondReports.push_back(line);
        else
            EXPECT_EQ(line, "end");
    }
    ASSERT_EQ(firstReports.size(), 100u);
    ASSERT_EQ(secondReports.size(), 100u);
    for (size_t i = 0; i < 100; i += 2)
    {
        EXPECT_EQ(firstReports[i], "first 1");
        EXPECT_EQ(secondReports[i + 1], "step 2");
    }
}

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
