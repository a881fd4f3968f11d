#include "scripting/ScriptStop.h"
#include "scripting/ScriptOutput.h"
#include "tests/support/ScriptOutputLines.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The verdicts of the child that waits where poll keeps failing, as its exit status.
constexpr int WAIT_STOPPED_AND_SAID = 0;
constexpr int WAIT_NOT_STOPPED = 20;
constexpr int WAIT_NOT_SAID = 21;

// Forked: a limit of one open descriptor makes every poll of two fail with EINVAL, for as long as it lasts.
int WaitWherePollKeepsFailing()
{
    int never[2];
    if (pipe(never) != 0)
        return WAIT_NOT_STOPPED;
    ScriptOutputLines output;
    QTE_ScriptStop stop;
    // The undefined-behaviour sanitizer's first check of a call on an object of a type opens descriptors:
    // each is made before the limit (on the stop, on the output pane), and the later calls find it done.
    if (stop.Requested())
        return WAIT_NOT_STOPPED;
    QTE_ScriptPrintf("ожидание");
    output.lines.clear();
    const rlimit one{1, 1};
    if (setrlimit(RLIMIT_NOFILE, &one) != 0)
        return WAIT_NOT_STOPPED;
    if (stop.WaitReadable(never[0]) || !stop.Requested())
        return WAIT_NOT_STOPPED;
    const bool said =
        output.lines.size() == 1 && output.lines[0].find("скрипт остановлен") != std::string::npos;
    return said ? WAIT_STOPPED_AND_SAID : WAIT_NOT_SAID;
}
} // namespace

// A wait whose poll fails for good stops the run and says why, where asking poll again at once would spin
// for good. The child that spins is ended by the test once it has had its time to return.
TEST(ScriptStop, AWaitWhosePollKeepsFailingStopsTheRunAndSaysWhy)
{
    const pid_t child = fork();
    if (child == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        _exit(WaitWherePollKeepsFailing());
    }
    ASSERT_GT(child, 0);
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the wait spins on the failing poll";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), WAIT_NOT_SAID) << "stopped without a line";
    EXPECT_EQ(WEXITSTATUS(status), WAIT_STOPPED_AND_SAID);
}
