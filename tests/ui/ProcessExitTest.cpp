#include "ui/ProcessExit.h"
#include "core/AppFiles.h"
#include "core/Assert.h"
#include "core/ConsoleOutput.h"
#include "tests/support/AppDirectoryScope.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// A parent sees the low 8 bits of the exit code 666.
constexpr int FATAL_STATUS_SEEN_BY_PARENT = QTE_FATAL_EXIT_CODE & 0xFF;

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
