/*
 * Tests console printing: each QTE_Printf or ConPrintf call becomes one line, appended to
 * conlog.txt in the program folder and passed on to the registered panes. RecordingPane stores the
 * lines it receives. PaneScope registers two of them for the length of a test and clears the
 * registrations afterwards, so later tests see no panes. AppDirectoryScope supplies the folder
 * whose conlog.txt each test reads back.
 */
#include "core/ConsoleOutput.h"

#include "core/AppFiles.h"
#include "core/ConsolePane.h"
#include "tests/support/AppDirectoryScope.h"

#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Only AppendLine is overridden; each line is copied into lines as a std::string.
struct RecordingPane : QTE_ConsolePane
{
    std::vector<std::string> lines;
    void AppendLine(const char* line) override { lines.emplace_back(line); }
};

// Registers both panes for one test and takes them away again.
struct PaneScope
{
    RecordingPane consoleWindow;
    RecordingPane mainWindow;
    PaneScope()
    {
        QTE_SetConsoleWindowPane(&consoleWindow);
        QTE_SetMainConsolePane(&mainWindow);
    }
    ~PaneScope()
    {
        QTE_SetConsoleWindowPane(nullptr);
        QTE_SetMainConsolePane(nullptr);
    }
};
} // namespace

TEST(ConsoleOutput, PercentThroughStringIsWrittenUnchanged)
{
    AppDirectoryScope app;
    PaneScope panes;
    // Text passed through %s must not be formatted a second time, so its percent signs reach the
    // file and both panes as written.
    QTE_Printf("%s", "100% done %d %s");
    EXPECT_EQ(app.read("conlog.txt"), "100% done %d %s\n");
    ASSERT_EQ(panes.consoleWindow.lines.size(), 1u);
    EXPECT_EQ(panes.consoleWindow.lines[0], "100% done %d %s");
    ASSERT_EQ(panes.mainWindow.lines.size(), 1u);
    EXPECT_EQ(panes.mainWindow.lines[0], "100% done %d %s");
}

TEST(ConsoleOutput, TrailingLineFeedLeavesEmptyLine)
{
    AppDirectoryScope app;
    QTE_Printf("first\n");
    QTE_Printf("second %d", 2);
    // A line feed that ends the text is kept, and the file adds its own after it, which leaves an
    // empty line after first.
    EXPECT_EQ(app.read("conlog.txt"), "first\n\nsecond 2\n");
}

TEST(ConsoleOutput, ConPrintfSkipsMainWindowPane)
{
    AppDirectoryScope app;
    PaneScope panes;
    ConPrintf("answer %d", 42);
    EXPECT_EQ(app.read("conlog.txt"), "answer 42\n");
    EXPECT_EQ(panes.consoleWindow.lines, std::vector<std::string>{"answer 42"});
    EXPECT_TRUE(panes.mainWindow.lines.empty());
}

TEST(ConsoleOutput, LinesBeforePanesExistReachOnlyTheFile)
{
    AppDirectoryScope app;
    QTE_Printf("early");
    PaneScope panes;
    QTE_Printf("late");
    EXPECT_EQ(app.read("conlog.txt"), "early\nlate\n");
    EXPECT_EQ(panes.mainWindow.lines, std::vector<std::string>{"late"});
}

TEST(ConsoleOutput, UnwritableFolderStillReachesPanes)
{
    AppDirectoryScope app;
    // The app folder is pointed at a path that does not exist, so the log cannot be written there;
    // the panes must still get the line.
    QTE_SetAppDirectory(app.dir().file("missing/folder"));
    PaneScope panes;
    QTE_Printf("still shown");
    EXPECT_EQ(panes.consoleWindow.lines, std::vector<std::string>{"still shown"});
    EXPECT_EQ(panes.mainWindow.lines, std::vector<std::string>{"still shown"});
}

TEST(ConsoleOutput, OverlongLineIsCutAtBuffer)
{
    AppDirectoryScope app;
    std::string huge(QTE_LINE_BUFFER_SIZE * 2, 'x');
    QTE_Printf("%s", huge.c_str());
    std::string log = app.read("conlog.txt");
    // The text is cut to QTE_LINE_BUFFER_SIZE - 1 characters, with the buffer holding the
    // terminator, and the file adds one line feed after it.
    ASSERT_EQ(log.size(), static_cast<size_t>(QTE_LINE_BUFFER_SIZE - 1) + 1);
    EXPECT_EQ(log.back(), '\n');
    EXPECT_EQ(log.find_first_not_of('x'), static_cast<size_t>(QTE_LINE_BUFFER_SIZE - 1));
}

TEST(ConsoleOutput, ConcurrentLinesNeverInterleave)
{
    AppDirectoryScope app;
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [t]
            {
                // Each thread writes lines with their own length and letter, so a line that mixes
                // two threads fails the exact comparison below.
                std::string body(64 + t * 16, static_cast<char>('a' + t));
                for (int i = 0; i < linesPerThread; ++i)
                    QTE_Printf("%d:%s:%d", t, body.c_str(), i);
            });
    }
    for (auto& thread : threads)
        thread.join();

    std::istringstream log(app.read("conlog.txt"));
    std::string line;
    std::vector<int> nextIndex(threadCount, 0);
    int total = 0;
    while (std::getline(log, line))
    {
        // The first character is the thread number, which is a single digit for eight threads.
        int t = line[0] - '0';
        ASSERT_GE(t, 0);
        ASSERT_LT(t, threadCount);
        std::string expected = std::to_string(t) + ":" +
                               std::string(64 + t * 16, static_cast<char>('a' + t)) + ":" +
                               std::to_string(nextIndex[t]);
        ASSERT_EQ(line, expected);
        // Each thread's index must rise one by one, so its lines reach the file in the order of
        // its calls.
        ++nextIndex[t];
        ++total;
    }
    EXPECT_EQ(total, threadCount * linesPerThread);
}
