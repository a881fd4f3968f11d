/*
 * Records the loader's progress window as text lines, so tests can check what was reported and
 * from which thread. The constructor clears the shared lines, takes its own thread as the GUI
 * thread and installs four callbacks. Each callback appends one line, with an "off-thread " prefix
 * when it runs on another thread.
 */
#include "tests/support/RecordedProgress.h"

#include "document/DocLoaderThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
std::vector<std::string> g_lines;
std::thread::id g_guiThread;

std::string Where()
{
    // Compared against the thread on which the last constructor ran.
    return std::this_thread::get_id() == g_guiThread ? "" : "off-thread ";
}

// Begin writes the caption before the total, so ProgressBegin(1, "first") gives the line "first
// 1".
const QTE_ProgressWindowCalls g_window = {
    [](int total, const char* caption)
    { g_lines.push_back(Where() + caption + " " + std::to_string(total)); },
    [](int n) { g_lines.push_back(Where() + "step " + std::to_string(n)); },
    [] { g_lines.push_back(Where() + "end"); }, [] { g_lines.push_back(Where() + "close"); }};
} // namespace

RecordedProgress::RecordedProgress()
{
    g_lines.clear();
    g_guiThread = std::this_thread::get_id();
    QTE_DocLoaderThread::SetProgressWindow(&g_window);
}

RecordedProgress::~RecordedProgress()
{
    QTE_DocLoaderThread::SetProgressWindow(nullptr);
}

std::vector<std::string>& RecordedProgress::Lines()
{
    return g_lines;
}

void RecordedProgress::ExpectTwoReportersInOrder(
    QTE_DocLoaderThread& loader, const std::function<bool(const std::function<bool()>&)>& runGuiUntil)
{
    // Atomic because the workers increment it while the GUI thread's condition reads it.
    std::atomic<int> finished{0};
    auto report = [&](const char* caption, int total)
    {
        for (int i = 0; i < 50; ++i)
        {
            loader.ProgressBegin(total, caption);
            // A step of minus the total tags each step with its reporter: "step -1" belongs to the
            // first and "step -2" to the second.
            loader.ProgressStep(-total);
        }
        loader.ProgressEnd();
        ++finished;
    };
    std::thread first(report, "first", 1);
    std::thread second(report, "second", 2);
    EXPECT_TRUE(runGuiUntil([&] { return finished == 2; }));
    first.join();
    second.join();

    // Each reporter waits for its report to run, so its own reports keep their order.
    std::vector<std::string> ofFirst, ofSecond;
    int ends = 0;
    for (const std::string& line : g_lines)
    {
        // An off-thread line carries the prefix and matches none of these texts, so it drops a
        // count below 100 and fails the asserts.
        if (line == "first 1" || line == "step -1")
            ofFirst.push_back(line);
        else if (line == "second 2" || line == "step -2")
            ofSecond.push_back(line);
        else
            ends += line == "end";
    }
    EXPECT_EQ(ends, 2);
    ASSERT_EQ(ofFirst.size(), 100u);
    ASSERT_EQ(ofSecond.size(), 100u);
    for (size_t i = 0; i < 100; i += 2)
    {
        EXPECT_EQ(ofFirst[i] + "|" + ofFirst[i + 1], "first 1|step -1");
        EXPECT_EQ(ofSecond[i] + "|" + ofSecond[i + 1], "second 2|step -2");
    }
    // This is 100 lines per reporter plus two ends, so any extra line, such as a close, breaks it.
    EXPECT_EQ(g_lines.size(), 202u);
}
