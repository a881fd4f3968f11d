#include "ui/ProcessExit.h"
#include "BuildPaths.h"
#include "core/AppFiles.h"
#include "core/Assert.h"
#include "core/ConsoleOutput.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/FatalStatus.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/TestApplication.h"

#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// A parent sees the low 8 bits of the exit code 666.

[[noreturn]] void DieWithFive()
{
    atexit(ShowPanicOnExit);
    QTE_FatalError("%d", 5);
}

[[noreturn]] void DieOnAssertion()
{
    atexit(ShowPanicOnExit);
    int kind = 1000;
    QTE_ASSERT(kind == 1002);
    exit(0);
}
} // namespace

TEST(ProcessExitDeathTest, FatalErrorExitsWith154AndLogsMessage)
{
    static_assert(FATAL_STATUS_SEEN_BY_PARENT == 154);
    // The child is forked, so it writes into this test's program folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    AppDirectoryScope app;
    EXPECT_EXIT(DieWithFive(), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "^5\n$");
    EXPECT_EQ(app.read("conlog.txt"), "5\n");
}

TEST(ProcessExitDeathTest, AssertionNamesExpressionFileAndLine)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    AppDirectoryScope app;
    EXPECT_EXIT(DieOnAssertion(), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT),
                "Assertion \"kind == 1002\" failed in file .*ProcessExitTest\\.cpp at line [0-9]+");
    EXPECT_NE(app.read("conlog.txt").find("Assertion \"kind == 1002\" failed in file "), std::string::npos);
}

TEST(ProcessExit, NoFatalMessageWritesNothing)
{
    testing::internal::CaptureStderr();
    ShowPanicOnExit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

namespace
{
const std::string EDITOR = QTE_PROGRAM_DIR "/qte";

// The editor after its forms exist on the platform: a fatal error runs the exit hook.
[[noreturn]] void DieAfterFormsOn(const char* platform, const std::function<void()>& whileDying = {})
{
    setenv("QT_QPA_PLATFORM", platform, 1);
    EnsureTestApplication();
    AppDirectoryScope app;
    atexit(ShowPanicOnExit);
    QTE_SetPanicFormsReady(true, EDITOR);
    if (whileDying)
        std::thread(whileDying).detach();
    QTE_FatalError("Сбой %d", 7);
}

// Ends the panic window's process once it is up on X and answers SIGTERM; leaves with 1 when it never
// shows.
void TerminatePanicWindowOnX()
{
    pid_t child = 0;
    const bool up = WaitFor(
        [&]
        {
            const std::vector<pid_t> found = ChildrenWith(getpid(), {"--panic", "-platform xcb"});
            child = found.empty() ? 0 : found[0];
            return child != 0 && HandlesTerminate(child);
        });
    if (!up)
        _exit(1);
    kill(child, SIGTERM);
}
} // namespace

TEST(ProcessExitDeathTest, OnOffscreenTheHookWritesTheMessageToStandardError)
{
    EXPECT_EXIT(DieAfterFormsOn("offscreen"), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT),
                "(^|\n)Сбой 7\n$");
}

TEST(ProcessExitDeathTest, OnXTheHookWaitsForThePanicWindowProcessAndEndsWith666)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    EXPECT_EXIT(DieAfterFormsOn("xcb", TerminatePanicWindowOnX),
                testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
}
