#include "BuildPaths.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

constexpr const char* RESTART_QUESTION =
    "question: Для вступления настроек в силу, необходимо перезапустить редактор. Сделать это сейчас?";

// The editor asked to restart answers Yes: the process it starts is its own executable, without
// arguments, in the program folder, once this one's shutdown has written the options, the recent files
// and the console variables, which the new one reads.
TEST(EditorRestart, YesStartsTheEditorOnceAgainAfterTheShutdownHasWrittenItsFiles)
{
    // The restarted editor outlives the one the test starts: it becomes the test's child when its
    // parent ends, so the test can wait for it.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ProgramFolder program;
    std::filesystem::copy_file(RESTARTING_EDITOR, program.editor(),
                               std::filesystem::copy_options::overwrite_existing);
    TempDir userData;
    const std::string report = program.file("restart_report.txt");
    const std::vector<std::string> environment{"XDG_DATA_HOME=" + userData.path(),
                                               "QTE_SCRIPT_REPORT=" + report};

    EXPECT_EQ(ExitStatusOf(StartWithInput({program.editor()}, environment, "")), 0);
    std::vector<pid_t> restarted;
    for (int i = 0; i < 100 && restarted.empty(); ++i)
    {
        restarted = ChildrenWith(getpid(), {program.editor()});
        if (restarted.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(restarted.size(), 1u) << "no restarted editor";
    EXPECT_EQ(ExitStatusOf(restarted[0]), 0);
    EXPECT_TRUE(ChildrenWith(getpid(), {program.editor()}).empty()) << "restarted more than once";

    std::vector<std::string> starts;
    size_t restartQuestions = 0;
    for (const std::string& line : Lines(report))
    {
        if (line.rfind("start: ", 0) == 0)
            starts.push_back(line);
        restartQuestions += line == RESTART_QUESTION;
    }
    const std::string folder = std::filesystem::canonical(program.path()).string();
    EXPECT_EQ(starts,
              (std::vector<std::string>{
                  "start: arguments 0, folder " + folder + ", options unmarked, recent none, variable 0",
                  "start: arguments 0, folder " + folder +
                      ", options marked, recent /maps/restart-mark.tqm, variable 1",
              }));
    EXPECT_EQ(restartQuestions, 1u);
}
} // namespace
