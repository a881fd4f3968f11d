#include "scripting/ScriptPrograms.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>

extern char** environ;

namespace
{
// Between two looks whether the program has ended and whether the script is to stop.
constexpr int WAIT_STEP_MILLISECONDS = 10;

// The group of the process whose /proc folder is given; -1 when it cannot be read.
pid_t GroupOf(int processes, const char* pid)
{
    char path[32];
    snprintf(path, sizeof(path), "%s/stat", pid);
    const int file = openat(processes, path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    char text[512];
    const ssize_t size = read(file, text, sizeof(text) - 1);
    close(file);
    if (size <= 0)
        return -1;
    text[size] = '\0';
    // The name in parentheses may hold anything; the fields after it are state, parent and group.
    const char* nameEnd = strrchr(text, ')');
    char state = 0;
    int parent = 0;
    int group = -1;
    if (!nameEnd || sscanf(nameEnd + 1, " %c %d %d", &state, &parent, &group) != 3)
        return -1;
    return group;
}

// The groups in which some process other than the group's leader stands; nothing when /proc does not
// show this process's own numbers (not mounted, or another pid namespace's), so nothing can be told.
std::optional<std::unordered_set<pid_t>> GroupsWithMembers()
{
    char self[32] = {};
    if (readlink("/proc/self", self, sizeof(self) - 1) <= 0 || atoi(self) != getpid())
        return std::nullopt;
    DIR* processes = opendir("/proc");
    if (!processes)
        return std::nullopt;
    std::unordered_set<pid_t> groups;
    while (const dirent* entry = readdir(processes))
    {
        const pid_t pid = atoi(entry->d_name);
        if (pid <= 0)
            continue;
        const pid_t group = GroupOf(dirfd(processes), entry->d_name);
        if (group > 0 && group != pid)
            groups.insert(group);
    }
    closedir(processes);
    return groups;
}

void Reap(pid_t leader)
{
    while (waitpid(leader, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

// A descriptor that becomes readable when the process ends; -1 where the system has none.
class PidDescriptor
{
public:
    explicit PidDescriptor(pid_t pid) : m_iDescriptor(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
    ~PidDescriptor()
    {
        if (m_iDescriptor >= 0)
            close(m_iDescriptor);
    }
    PidDescriptor(const PidDescriptor&) = delete;
    PidDescriptor& operator=(const PidDescriptor&) = delete;
    int Get() const { return m_iDescriptor; }

private:
    int m_iDescriptor;
};

// Until the process of the descriptor ends or a step has passed.
void WaitAStep(int ended)
{
    if (ended >= 0)
    {
        pollfd end{ended, POLLIN, 0};
        poll(&end, 1, WAIT_STEP_MILLISECONDS);
        return;
    }
    const timespec step{0, WAIT_STEP_MILLISECONDS * 1'000'000L};
    nanosleep(&step, nullptr);
}

// The wait status waitpid would give for the ended child that waitid described.
int StatusOf(const siginfo_t& info)
{
    switch (info.si_code)
    {
    case CLD_EXITED:
        return (info.si_status & 0xff) << 8;
    case CLD_DUMPED:
        return info.si_status | 0x80;
    default:
        return info.si_status;
    }
}
} // namespace

QTE_ScriptPrograms::~QTE_ScriptPrograms()
{
    while (!m_Programs.empty())
        End(m_Programs.back().leader);
}

pid_t QTE_ScriptPrograms::Start(const char* command, int input, int output)
{
    // Leaders kept for their groups' members are let go as soon as those are gone.
    ForgetEmptyGroups();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    char shell[] = "sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, const_cast<char*>(command), nullptr};
    pid_t child = -1;
    const int failure = posix_spawn(&child, "/bin/sh", &files, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failure != 0)
    {
        errno = failure;
        return -1;
    }
    m_Programs.push_back({child, false});
    return child;
}

std::optional<int> QTE_ScriptPrograms::Wait(pid_t leader, const std::function<bool()>& stopAsked)
{
    // A number no longer held may be another child's by now.
    if (!Holds(leader))
    {
        errno = ECHILD;
        return -1;
    }
    const PidDescriptor ended(leader);
    for (;;)
    {
        // WNOWAIT: the leader stays unreaped, its number the group's, until the group is known empty.
        siginfo_t info{};
        const int looked = waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT);
        if (looked < 0 && errno != EINTR)
        {
            // Not a child of the editor's any more: nothing of it is held, nor ever signalled.
            const int error = errno;
            std::erase_if(m_Programs, [leader](const Program& program) { return program.leader == leader; });
            errno = error;
            return -1;
        }
        if (looked == 0 && info.si_pid == leader)
        {
            for (Program& program : m_Programs)
                program.ended |= program.leader == leader;
            ForgetEmptyGroups();
            return StatusOf(info);
        }
        if (stopAsked())
            return std::nullopt;
        WaitAStep(ended.Get());
    }
}

bool QTE_ScriptPrograms::Holds(pid_t leader) const
{
    return std::any_of(m_Programs.begin(), m_Programs.end(),
                       [leader](const Program& program) { return program.leader == leader; });
}

void QTE_ScriptPrograms::End(pid_t leader)
{
    const auto program = std::find_if(m_Programs.begin(), m_Programs.end(),
                                      [leader](const Program& held) { return held.leader == leader; });
    if (program == m_Programs.end())
        return;
    kill(-leader, SIGKILL);
    Reap(leader);
    m_Programs.erase(program);
}

void QTE_ScriptPrograms::EndRun(bool stopped)
{
    if (stopped)
    {
        while (!m_Programs.empty())
            End(m_Programs.back().leader);
        return;
    }
    std::erase_if(m_Programs,
                  [](const Program& program)
                  {
                      if (program.ended)
                          Reap(program.leader);
                      return program.ended;
                  });
}

void QTE_ScriptPrograms::ForgetEmptyGroups()
{
    if (std::none_of(m_Programs.begin(), m_Programs.end(),
                     [](const Program& program) { return program.ended; }))
        return;
    const std::optional<std::unordered_set<pid_t>> occupied = GroupsWithMembers();
    if (!occupied)
        return;
    std::erase_if(m_Programs,
                  [&occupied](const Program& program)
                  {
                      const bool empty = program.ended && !occupied->contains(program.leader);
                      if (empty)
                          Reap(program.leader);
                      return empty;
                  });
}
