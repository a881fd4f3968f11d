#include "scripting/LuaState.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The child's verdicts, as its exit status.
constexpr int NUMBERS_SPARED = 0;
constexpr int NUMBER_KILLED = 1;
constexpr int NUMBER_NOT_FREED = 2;
constexpr int NO_PRIVATE_NUMBERS = 3;

bool WriteText(const char* path, const std::string& text)
{
    const int file = open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(file);
    return written;
}

std::string ReadText(const std::string& path)
{
    std::string text;
    if (FILE* file = fopen(path.c_str(), "re"))
    {
        char buffer[64];
        text.assign(buffer, fread(buffer, 1, sizeof(buffer), file));
        fclose(file);
    }
    return text;
}

// The first process of a pid namespace of its own, with its own /proc: a script runs a program that
// ends at once, then loops; when it is stopped, an unrelated program leading a session of its own has
// been given the ended program's number. That program must outlive the stop.
int StopWithTheNumberTakenOver(const std::string& folder)
{
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("proc", "/proc", "proc", 0, nullptr) != 0)
        return NO_PRIVATE_NUMBERS;
    const std::string pidFile = folder + "/pid";
    // The number is there once os.execute has returned.
    const std::string script = "os.execute(\"echo $$ > " + pidFile + ".new\") os.rename(\"" + pidFile +
                               ".new\", \"" + pidFile + "\") while true do end";
    pid_t ended = 0;
    pid_t stranger = 0;
    {
        QTE_LuaState state(script.c_str());
        state.Run(
            [&]
            {
                const std::string number = ReadText(pidFile);
                if (number.empty())
                    return false;
                ended = std::stoi(number);
                // The next program started here gets the ended program's number, if it is free.
                if (!WriteText("/proc/sys/kernel/ns_last_pid", std::to_string(ended - 1)))
                    return true;
                posix_spawnattr_t attributes;
                posix_spawnattr_init(&attributes);
                posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
                char sleep[] = "sleep";
                char seconds[] = "60";
                char* const arguments[] = {sleep, seconds, nullptr};
                char* const environment[] = {nullptr};
                if (posix_spawn(&stranger, "/bin/sleep", nullptr, &attributes, arguments, environment) != 0)
                    stranger = 0;
                posix_spawnattr_destroy(&attributes);
                return true;
            });
    }
    if (stranger <= 0)
        return NO_PRIVATE_NUMBERS;
    // A signal of the test's own, after the stop: the program ends by it unless the stop's came first.
    kill(stranger, SIGTERM);
    int status = 0;
    while (waitpid(stranger, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM)
        return NUMBER_KILLED;
    return stranger == ended ? NUMBERS_SPARED : NUMBER_NOT_FREED;
}

// Forked, so that the namespaces are the child's alone: a user namespace in which it may choose the
// numbers of a pid namespace, whose first process does the run.
int InPrivateNumbers(const std::string& folder)
{
    const uid_t user = getuid();
    const gid_t group = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) != 0 ||
        !WriteText("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
        !WriteText("/proc/self/setgroups", "deny") ||
        !WriteText("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))
        return NO_PRIVATE_NUMBERS;
    const pid_t first = fork();
    if (first == 0)
        _exit(StopWithTheNumberTakenOver(folder));
    int status = 0;
    while (waitpid(first, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : NO_PRIVATE_NUMBERS;
}
} // namespace

// A program the script ran ended and was reaped long before the stop; the system gave its number to an
// unrelated program that leads a group of its own. The stop ends only the script's programs.
TEST(ScriptProgramGroups, AStopSparesAProgramGivenTheNumberOfOneThatEnded)
{
    char folder[] = "/tmp/script-groups-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const pid_t child = fork();
    if (child == 0)
        _exit(InPrivateNumbers(folder));
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    std::remove((std::string(folder) + "/pid").c_str());
    rmdir(folder);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NO_PRIVATE_NUMBERS)
        GTEST_SKIP() << "no user and pid namespaces here to give a chosen number to another program";
    EXPECT_NE(WEXITSTATUS(status), NUMBER_KILLED) << "the stop killed the program that took the number";
    EXPECT_NE(WEXITSTATUS(status), NUMBER_NOT_FREED) << "the ended program's number was held after it ended";
    EXPECT_EQ(WEXITSTATUS(status), NUMBERS_SPARED);
}
