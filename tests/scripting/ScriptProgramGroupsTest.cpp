#include "scripting/LuaState.h"
#include "tests/support/AskedStop.h"
#include "tests/support/FileContents.h"
#include "tests/support/ProcessEnded.h"
#include "tests/support/ScriptOutputLines.h"
#include "tests/support/StopOnceNumbered.h"
#include "tests/support/Substituted.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// The verdicts of a child process of the test's, as its exit status; none is 1, the sanitizers' own.
constexpr int NUMBERS_SPARED = 0;
constexpr int NUMBER_KILLED = 10;
constexpr int NUMBER_NOT_FREED = 11;
// The only verdict that skips: the system refuses the namespaces the case needs.
constexpr int NAMESPACES_REFUSED = 12;
// A step that should have worked failed; the child has said which on its error output.
constexpr int STEP_FAILED = 13;
constexpr int FIRST_PROCESS_DIED = 14;

// Whether a namespace step failed because the system refuses unprivileged namespaces (or what they
// would allow): not built in, limited to none, or kept from this user.
bool Refused(int error)
{
    return error == EPERM || error == EACCES || error == EINVAL || error == ENOSPC || error == EUSERS ||
           error == ENOSYS;
}

// The verdict of a namespace step that failed, said on the error output.
int NamespaceStepFailed(const char* step)
{
    const int error = errno;
    fprintf(stderr, "%s: %s\n", step, strerror(error));
    return Refused(error) ? NAMESPACES_REFUSED : STEP_FAILED;
}

int StepFailed(const char* step)
{
    fprintf(stderr, "%s: %s\n", step, strerror(errno));
    return STEP_FAILED;
}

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
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return NamespaceStepFailed("mount namespace made private");
    if (mount("proc", "/proc", "proc", 0, nullptr) != 0)
        return NamespaceStepFailed("/proc of the pid namespace");
    const std::string pidFile = folder + "/pid";
    // The number is there once os.execute has returned; a script whose program failed ends at once.
    const std::string script = "assert(os.execute(\"echo $$ > " + pidFile + ".new\") == 0) os.rename(\"" +
                               pidFile + ".new\", \"" + pidFile + "\") while true do end";
    pid_t ended = 0;
    pid_t stranger = 0;
    int verdict = STEP_FAILED;
    {
        AskedStop stop(
            [&]
            {
                const std::string number = ReadText(pidFile);
                if (number.empty())
                    return false;
                ended = std::stoi(number);
                // The next program started here gets the ended program's number, if it is free.
                if (!WriteText("/proc/sys/kernel/ns_last_pid", std::to_string(ended - 1)))
                {
                    verdict = NamespaceStepFailed("ns_last_pid");
                    return true;
                }
                posix_spawnattr_t attributes;
                posix_spawnattr_init(&attributes);
                posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
                char sleep[] = "sleep";
                char seconds[] = "60";
                char* const arguments[] = {sleep, seconds, nullptr};
                char* const environment[] = {nullptr};
                const int failure =
                    posix_spawn(&stranger, "/bin/sleep", nullptr, &attributes, arguments, environment);
                posix_spawnattr_destroy(&attributes);
                if (failure != 0)
                {
                    errno = failure;
                    verdict = StepFailed("the unrelated program");
                    stranger = 0;
                }
                return true;
            });
        QTE_LuaState state(script.c_str());
        state.Run(&stop);
    }
    if (stranger <= 0)
    {
        if (ended == 0)
            fprintf(stderr, "the script's program did not run\n");
        return verdict;
    }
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
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) != 0)
        return NamespaceStepFailed("unshare");
    if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
        !WriteText("/proc/self/setgroups", "deny") ||
        !WriteText("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))
        return NamespaceStepFailed("the user namespace's maps");
    const pid_t first = fork();
    if (first < 0)
        return StepFailed("fork");
    if (first == 0)
        _exit(StopWithTheNumberTakenOver(folder));
    int status = 0;
    while (waitpid(first, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFSIGNALED(status))
        fprintf(stderr, "the pid namespace's first process died by signal %d\n", WTERMSIG(status));
    return WIFEXITED(status) ? WEXITSTATUS(status) : FIRST_PROCESS_DIED;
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
    ASSERT_GT(child, 0);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    std::remove((std::string(folder) + "/pid").c_str());
    rmdir(folder);
    // A crash is a failure, never a skip.
    ASSERT_TRUE(WIFEXITED(status)) << "the test's child died by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == NAMESPACES_REFUSED)
        GTEST_SKIP() << "no user and pid namespaces here to give a chosen number to another program";
    EXPECT_NE(WEXITSTATUS(status), NUMBER_KILLED) << "the stop killed the program that took the number";
    EXPECT_NE(WEXITSTATUS(status), NUMBER_NOT_FREED) << "the ended program's number was held after it ended";
    EXPECT_NE(WEXITSTATUS(status), STEP_FAILED) << "a step of the case failed (its error output says which)";
    EXPECT_NE(WEXITSTATUS(status), FIRST_PROCESS_DIED) << "the first process of the pid namespace crashed";
    EXPECT_EQ(WEXITSTATUS(status), NUMBERS_SPARED);
}

namespace
{
// Leaves the group it was started in for the editor's own (a leader cannot start a session, but it may
// join another group of its session), then writes its number to the file named by its argument.
const char LEAVING_PROGRAM[] = R"(setpgrp(0, getpgrp(getppid())) or die "setpgrp: $!";
open(my $file, ">", "$ARGV[0].new") or die "$!";
print $file $$;
close($file);
rename("$ARGV[0].new", $ARGV[0]) or die "$!";
sleep 1000;
)";
} // namespace

// The program a script waits for moves itself out of the group it was started in, leaving a program of its
// own behind in that group. The stop ends both: the program by its own handle, the other by the group.
TEST(ScriptProgramGroups, AStopEndsAProgramThatLeftItsGroup)
{
    TempDir folder;
    folder.write("leave.pl", LEAVING_PROGRAM);
    const char* const scripts[] = {
        "os.execute(\"sleep 1000 >/dev/null 2>&1 & echo $! > STAYED; exec perl LEAVE PID >/dev/null 2>&1\") "
        "print(\"после\")",
        "io.popen(\"sleep 1000 >/dev/null 2>&1 & echo $! > STAYED; exec perl LEAVE PID 2>/dev/null\")"
        ":read(\"*a\") print(\"после\")",
    };
    for (const char* script : scripts)
    {
        std::remove(folder.file("pid").c_str());
        ScriptOutputLines output;
        const std::string left =
            StopOnceNumbered(Substituted(Substituted(Substituted(script, "STAYED", folder.file("stayed")),
                                                     "LEAVE", folder.file("leave.pl")),
                                         "PID", folder.file("pid")),
                             folder.file("pid"));
        EXPECT_EQ(output.lines, std::vector<std::string>{QTE_SCRIPT_STOPPED_LINE}) << script;
        ASSERT_FALSE(left.empty()) << script;
        EXPECT_TRUE(ProcessEnded(left)) << script;
        const std::string stayed = folder.read("stayed");
        ASSERT_FALSE(stayed.empty()) << script;
        EXPECT_TRUE(WaitFor([&] { return ProcessEnded(stayed); })) << script;
        // What the stop left, ended by the test.
        for (const std::string& number : {left, stayed})
            if (!ProcessEnded(number))
                kill(std::stoi(number), SIGKILL);
    }
}

namespace
{
// The verdicts of the child that cannot end its program, as its exit status.
constexpr int STOP_RETURNED = 0;
constexpr int SIGNALS_NOT_REFUSED = 20;
constexpr int PROGRAM_NOT_STARTED = 21;
constexpr int PROGRAM_ENDED = 22;
constexpr int NOT_SAID = 23;
constexpr int NOT_REAPED = 24;

// Refuses this process and what it starts every signal they send (kill, pidfd_send_signal), as the system
// refuses the editor a program that took another user's identity; true once a signal is refused.
bool RefuseSignals()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_kill, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_send_signal, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0 && kill(getpid(), 0) != 0;
}

// Forked, so that the refusal is the child's alone: a script waits for a program the stop cannot end.
int StopAProgramThatCannotBeEnded(const std::string& folder)
{
    if (!RefuseSignals())
        return SIGNALS_NOT_REFUSED;
    ScriptOutputLines output;
    const std::string pidFile = folder + "/pid";
    const std::string started = StopOnceNumbered("os.execute(\"echo $$ > " + pidFile +
                                                     "; exec sleep 1000 >/dev/null 2>&1\") print(\"после\")",
                                                 pidFile);
    if (started.empty())
        return PROGRAM_NOT_STARTED;
    if (ProcessEnded(started))
        return PROGRAM_ENDED;
    const bool said = output.lines.size() == 2 &&
                      output.lines[0].find(std::to_string(std::stoi(started))) != std::string::npos &&
                      output.lines[1] == QTE_SCRIPT_STOPPED_LINE;
    return said ? STOP_RETURNED : NOT_SAID;
}

// Whether the process of the number is gone for good: no longer this process's child, not even a zombie.
bool Reaped(const std::string& pidText)
{
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(std::stoi(pidText)) + "/stat");
    const size_t name = stat.rfind(')');
    char state = 0;
    int parent = 0;
    return name == std::string::npos || sscanf(stat.c_str() + name + 1, " %c %d", &state, &parent) != 2 ||
           parent != getpid();
}
} // namespace

// A stop waits a bounded time for what it killed to end, so that a program it cannot end (refused, or stuck
// in the kernel) never hangs the editor: the script ends as stopped, and its output says the program was
// left running. The bound is three seconds (END_WAIT of scripting/ScriptPrograms.cpp): a killed program
// ends at once, and three seconds leave room for a large one to give back its memory on a loaded machine
// while the user soon has the editor back; the case takes that long. Without the bound the child waits
// for the program for good, and ctest's time-out ends the case as failed.
TEST(ScriptProgramGroups, AStopReturnsWhenItsProgramCannotBeEnded)
{
    TempDir folder;
    const pid_t test = getpid();
    const pid_t child = fork();
    if (child == 0)
    {
        // Ends with the test, should the test be ended while the child waits.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        _exit(getppid() == test ? StopAProgramThatCannotBeEnded(folder.path()) : PROGRAM_NOT_STARTED);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // The program the child could not end, ended by the test, which may.
    const std::string started = folder.read("pid");
    if (!started.empty())
        kill(std::stoi(started), SIGKILL);
    ASSERT_TRUE(WIFEXITED(status)) << "the test's child died by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), SIGNALS_NOT_REFUSED) << "signals could not be refused to the child";
    EXPECT_NE(WEXITSTATUS(status), PROGRAM_NOT_STARTED) << "the script's program did not start";
    EXPECT_NE(WEXITSTATUS(status), PROGRAM_ENDED)
        << "the program was ended although it could not be signalled";
    EXPECT_NE(WEXITSTATUS(status), NOT_SAID) << "the output did not say the program was left running";
    EXPECT_EQ(WEXITSTATUS(status), STOP_RETURNED);
}

// A program a stop had to leave running is reaped once it ends: the stop does not wait for it, and it does
// not stay a zombie of the editor's. The test, which may signal it, ends it once the stop has returned; the
// child then waits for the program's number to be gone.
TEST(ScriptProgramGroups, AProgramLeftRunningByAStopIsReapedOnceItEnds)
{
    TempDir folder;
    int stopReturned[2];
    ASSERT_EQ(pipe(stopReturned), 0);
    const pid_t test = getpid();
    const pid_t child = fork();
    if (child == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(stopReturned[0]);
        const int verdict =
            getppid() == test ? StopAProgramThatCannotBeEnded(folder.path()) : PROGRAM_NOT_STARTED;
        if (verdict != STOP_RETURNED)
            _exit(verdict);
        const char returned = 1;
        if (write(stopReturned[1], &returned, 1) != 1)
            _exit(PROGRAM_NOT_STARTED);
        const std::string started = ReadWholeFile(folder.file("pid"));
        _exit(WaitFor([&] { return Reaped(started); }) ? STOP_RETURNED : NOT_REAPED);
    }
    ASSERT_GT(child, 0);
    close(stopReturned[1]);
    char returned = 0;
    while (read(stopReturned[0], &returned, 1) < 0 && errno == EINTR)
    {
    }
    close(stopReturned[0]);
    // The program the child could not end, ended by the test.
    const std::string started = folder.read("pid");
    if (!started.empty())
        kill(std::stoi(started), SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the test's child died by signal " << WTERMSIG(status);
    EXPECT_EQ(returned, 1) << "the stop did not return, verdict " << WEXITSTATUS(status);
    EXPECT_NE(WEXITSTATUS(status), NOT_REAPED) << "the ended program stayed a zombie";
    EXPECT_EQ(WEXITSTATUS(status), STOP_RETURNED);
}
