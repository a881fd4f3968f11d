#include "scripting/ScriptPrograms.h"

#include "scripting/ScriptOutput.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

extern char** environ;

namespace
{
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

// How long a stop waits for the programs it killed to end. A killed program ends at once; only one the
// editor may not signal (it took another user's identity) or one stuck in the kernel (a read of a network
// file system that does not answer) outlasts this. It covers giving back the memory of a large program on
// a loaded machine, and the editor comes back to the user after it whatever the programs do.
constexpr auto END_WAIT = std::chrono::seconds(3);

// Whether the process of the descriptor has ended by the deadline.
bool EndedBy(int handle, std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd end{handle, POLLIN, 0};
        const int polled = poll(&end, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (polled > 0)
            return true;
        if (polled == 0 || (errno != EINTR && errno != EAGAIN))
            return false;
    }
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
    EndFrom(m_Programs.begin());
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
    // The child is not reaped yet, so its number is still its own.
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (handle < 0)
    {
        // Without a descriptor it could neither be waited for nor reached once it has left its group.
        const int error = errno;
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
        Reap(child);
        errno = error;
        return -1;
    }
    m_Programs.push_back({child, handle, false});
    return child;
}

std::optional<int> QTE_ScriptPrograms::Wait(pid_t leader,
                                            const std::function<bool(int descriptor)>& waitReadable)
{
    const auto held = std::find_if(m_Programs.begin(), m_Programs.end(),
                                   [leader](const Program& program) { return program.leader == leader; });
    // A number no longer held may be another child's by now.
    if (held == m_Programs.end())
    {
        errno = ECHILD;
        return -1;
    }
    const int handle = held->handle;
    for (;;)
    {
        // WNOWAIT: the leader stays unreaped, its number the group's, until the group is known empty.
        siginfo_t info{};
        const int looked = waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT);
        if (looked < 0 && errno != EINTR)
        {
            // Not a child of the editor's any more: nothing of it is held, nor ever signalled.
            const int error = errno;
            std::erase_if(m_Programs,
                          [leader](const Program& program)
                          {
                              if (program.leader == leader)
                                  close(program.handle);
                              return program.leader == leader;
                          });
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
        if (!waitReadable(handle))
            return std::nullopt;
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
    // Moved last, where EndFrom takes it alone.
    std::iter_swap(program, m_Programs.end() - 1);
    EndFrom(m_Programs.end() - 1);
}

void QTE_ScriptPrograms::EndFrom(Held first)
{
    // All are signalled before any is waited for, so that the wait is one bound for them all.
    for (Held program = first; program != m_Programs.end(); ++program)
    {
        // Whatever stays in the group, then the leader wherever it has gone; unreaped, its number is still
        // the group's.
        kill(-program->leader, SIGKILL);
        syscall(SYS_pidfd_send_signal, program->handle, SIGKILL, nullptr, 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + END_WAIT;
    for (Held program = first; program != m_Programs.end(); ++program)
    {
        if (EndedBy(program->handle, deadline))
        {
            Reap(program->leader);
        }
        else
        {
            QTE_ScriptPrintf("Программа %d не завершилась после остановки скрипта и оставлена работать",
                             static_cast<int>(program->leader));
            // Reaped whenever it ends, on a thread of its own, so that it leaves no zombie behind.
            std::thread(Reap, program->leader).detach();
        }
        close(program->handle);
    }
    m_Programs.erase(first, m_Programs.end());
}

void QTE_ScriptPrograms::EndRun(bool stopped)
{
    if (stopped)
    {
        EndFrom(m_Programs.begin());
        return;
    }
    std::erase_if(m_Programs,
                  [](const Program& program)
                  {
                      if (program.ended)
                      {
                          Reap(program.leader);
                          close(program.handle);
                      }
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
                      {
                          Reap(program.leader);
                          close(program.handle);
                      }
                      return empty;
                  });
}
