/*
 * Runs the Trellum program as a child process in a temporary folder and checks its exit status,
 * its combined output and the files it leaves behind. Each test fills a temp_downloads folder
 * through TempDir, calls RunUpdater with a process id and an executable path, and then inspects
 * the folder. The pair 999999999 and a path under /nonexistent names no running process, so
 * nothing is waited on. StartSleep and Ended supply a real child of the test, so a test can see
 * whether Trellum ended it; a test that leaves it running must kill and reap it itself.
 */
#include "BuildPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Result of one run: the exit code, or -1 when the shell did not exit normally (for example when a
// signal ended it), and standard output and standard error together.
struct UpdaterRun
{
    int status;
    std::string output;
};

// Trellum started in the folder as the editor starts it: standard input on /dev/null.
UpdaterRun RunUpdater(const std::string& folder, const std::vector<std::string>& arguments)
{
    // Each piece is wrapped in single quotes so that spaces in the temporary folder or in an
    // argument reach the shell as one word.
    std::string command = "cd '" + folder + "' && '" + TRELLUM_PROGRAM + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    // With input on /dev/null, the final "press any key" prompt reads end of input instead of
    // waiting on the terminal running the tests; 2>&1 puts error messages into the captured
    // output.
    command += " </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    size_t n;
    // fread returns 0 only at end of file, which comes once the shell and the program have closed
    // the pipe.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, n);
    // pclose waits for the shell and returns its wait status, which the WIF macros decode.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A /bin/sleep 60 that is a child of the test process, so waitpid in Ended can reap it. pid starts
// at 0 so that a spawn that never set it is caught by the callers' ASSERT_GT.
pid_t StartSleep()
{
    const char* argv[] = {"/bin/sleep", "60", nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, const_cast<char**>(argv), environ);
    return pid;
}

// Whether the child has ended by now, reaping it when it has.
bool Ended(pid_t pid)
{
    int status = 0;
    // WNOHANG makes waitpid return 0 at once while the child still runs. Once the child is reaped,
    // a second call returns -1 and so also gives false.
    return waitpid(pid, &status, WNOHANG) == pid;
}
} // namespace

TEST(Trellum, WithoutArgumentsPrintsItsNameAndFails)
{
    TempDir folder;
    const UpdaterRun run = RunUpdater(folder.path(), {});
    EXPECT_EQ(run.status, 1);
    // With no arguments the whole output is the path the program was started with, followed by a
    // newline.
    EXPECT_EQ(run.output, std::string(TRELLUM_PROGRAM) + "\n");
}

TEST(Trellum, CopiesDownloadsWithTheirFoldersAndRemovesTheDownloadFolder)
{
    TempDir folder;
    folder.write("temp_downloads/plugins/cfg/x.cfg", "new config");
    // Names starting with a dot, at the top or deeper down, are expected to stay behind, like the
    // .part file of an unfinished download.
    folder.write("temp_downloads/.hidden", "never copied");
    folder.write("temp_downloads/textures/.a.png.part", "half a download");
    folder.write("temp_downloads/tool.sh", "#!/bin/sh\necho new\n");
    folder.write("tool.sh", "#!/bin/sh\necho old\n");
    // The old tool.sh is executable and the downloaded one is not; the mode check below expects
    // the copy to keep the mode of the file it replaces, 0755.
    chmod(folder.file("tool.sh").c_str(), 0755);
    chmod(folder.file("temp_downloads/tool.sh").c_str(), 0644);

    const UpdaterRun run = RunUpdater(folder.path(), {"999999999", "/nonexistent/qte"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(folder.read("plugins/cfg/x.cfg"), "new config");
    EXPECT_EQ(folder.read("tool.sh"), "#!/bin/sh\necho new\n");
    struct stat info;
    ASSERT_EQ(stat(folder.file("tool.sh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_FALSE(folder.exists(".hidden"));
    EXPECT_FALSE(folder.exists("textures/.a.png.part"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("temp_downloads")));
    EXPECT_NE(run.output.find("Updating file: plugins/cfg/x.cfg\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(".hidden"), std::string::npos);
    EXPECT_NE(run.output.find("Updating done, press any key to exit...\n"), std::string::npos);
}

TEST(Trellum, EndsTheProcessWhoseExecutableItWasGiven)
{
    TempDir folder;
    folder.write("temp_downloads/a.txt", "a");
    const pid_t sleeper = StartSleep();
    ASSERT_GT(sleeper, 0);
    // The sleeper's executable is /bin/sleep, matching the path given, so Trellum is expected to
    // end it and wait for that.
    const UpdaterRun run = RunUpdater(folder.path(), {std::to_string(sleeper), "/bin/sleep"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Trellum waited for its end before copying.
    EXPECT_TRUE(Ended(sleeper));
    EXPECT_EQ(folder.read("a.txt"), "a");
}

TEST(Trellum, KillsNothingForAnotherExecutableOrAGroupId)
{
    const pid_t sleeper = StartSleep();
    ASSERT_GT(sleeper, 0);
    // The sleeper's own id is paired with /bin/true, a different executable; 0 and -1 would name a
    // process group or every process if passed to kill; "abc" and the id with a trailing x are not
    // whole numbers.
    const std::string ids[] = {std::to_string(sleeper), "0", "-1", "abc", std::to_string(sleeper) + "x"};
    for (const std::string& id : ids)
    {
        TempDir folder;
        // The id's executable is not the one named: nothing may be killed.
        const UpdaterRun run = RunUpdater(folder.path(), {id, id == ids[0] ? "/bin/true" : "/bin/sleep"});
        EXPECT_EQ(run.status, 0) << id << run.output;
        EXPECT_FALSE(Ended(sleeper)) << id;
    }
    // The sleeper is still alive here, so it is killed and reaped so that it does not outlive the
    // test.
    kill(sleeper, SIGKILL);
    waitpid(sleeper, nullptr, 0);
}

TEST(Trellum, FailedCopyFailsTheRunAndStillRemovesTheDownloadFolder)
{
    TempDir folder;
    folder.write("temp_downloads/blocked/file.txt", "cannot land");
    folder.write("temp_downloads/fine.txt", "lands");
    // A folder stands where the file goes.
    std::filesystem::create_directories(folder.file("blocked/file.txt/inside"));

    const UpdaterRun run = RunUpdater(folder.path(), {"999999999", "/nonexistent/qte"});
    // Any failed copy gives exit code 1, yet the other file still lands and the download folder is
    // still removed.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Failed to update file: blocked/file.txt"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Updating file: blocked/file.txt"), std::string::npos);
    EXPECT_EQ(folder.read("fine.txt"), "lands");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("blocked/file.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("temp_downloads")));
}
