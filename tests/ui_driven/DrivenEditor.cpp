/*
 * Starts the editor on an X display of its own, waits for it within a time limit, then reads the
 * report the program folder keeps and sorts its lines into failures, the finished flag and notes.
 * The display object lives until RunDrivenEditor returns, so it outlasts the whole wait.
 * NotesStartingWith filters those notes by prefix, and ExpectFinishedCleanly makes the three
 * checks most tests need.
 */
#include "tests/ui_driven/DrivenEditor.h"

#include "tests/support/EditorProgramFolder.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui_driven/OwnXDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace
{
// Far beyond any start, even under the sanitizers on a loaded machine of two cores: only a hung editor
// gets there.
constexpr auto HUNG_AFTER = std::chrono::minutes(6);

// Polls every 50 ms instead of blocking so the limit can be checked; a child past HUNG_AFTER is
// killed and reaped, giving -1, the same value as an end by a signal.
int WaitOrStop(pid_t pid)
{
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() - start > HUNG_AFTER)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

DrivenRun RunDrivenEditor(const EditorProgramFolder& program, const std::string& scenario,
                          const std::vector<std::string>& arguments, DrivenDesktop desktop, int screenDepth)
{
    std::vector<std::string> argv{program.editor()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    DrivenRun run;
    // Focus and stacking as on a user's desktop, where a window manager decides them; a scenario that
    // brings a manager of its own has the display bare.
    const OwnXDisplay display(desktop == DrivenDesktop::WindowManager ? OwnXDisplay::Manager::Openbox
                                                                      : OwnXDisplay::Manager::None,
                              screenDepth);
    // The run keeps status -1 and finished false, and the display's failure text shows both as the
    // report and as a "failed: " line.
    if (!display.failure().empty())
    {
        run.report = display.failure();
        run.failures = "failed: " + display.failure() + "\n";
        return run;
    }
    std::vector<std::string> environment = program.environment(scenario);
    environment.push_back("DISPLAY=" + display.name());
    const pid_t pid = StartWithInput(argv, environment, "");
    // A start that did not give a pid leaves the run unfinished with status -1 and an empty
    // report, so the finished check fails.
    if (pid <= 0)
        return run;
    run.status = WaitOrStop(pid);
    run.report = program.report();
    std::istringstream lines(run.report);
    std::string line;
    // The order of the tests matters: a line holding "failed: " anywhere, even indented, counts as
    // a failure and never becomes a note. Only the exact line "finished" sets the flag. A line
    // indented by two spaces becomes a note without them, so "  brushes room.map 1" gives "brushes
    // room.map 1". Any other line is dropped.
    while (std::getline(lines, line))
    {
        if (line.find("failed: ") != std::string::npos)
            run.failures += line + "\n";
        else if (line == "finished")
            run.finished = true;
        else if (line.rfind("  ", 0) == 0)
            run.notes.push_back(line.substr(2));
    }
    return run;
}

std::vector<std::string> NotesStartingWith(const DrivenRun& run, const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& note : run.notes)
        if (note.rfind(start, 0) == 0)
            found.push_back(note);
    return found;
}

void ExpectFinishedCleanly(const DrivenRun& run)
{
    EXPECT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
}
