/*
 * Helpers that start a child program with given standard input and inspect processes through
 * /proc. StartWithInput builds the argument and environment arrays, spawns the program with a pipe
 * as its stdin, writes the input and closes the pipe. The other helpers wait for an exit code,
 * find children by parent and command-line words, and read a process's caught-signal mask.
 */
#include "tests/ui/ChildProcess.h"

#include "platform/ProgramStart.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t StartWithInput(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                     const std::string& input)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The given entries replace those of the same names.
    std::vector<std::string> envText(environment);
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text(*entry);
        // The name keeps its '=', so "PATH=" cannot match "PATHS=...". An entry with no '=' gets
        // an empty name, which matches any given entry.
        const std::string name = text.substr(0, text.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& given) { return given.rfind(name, 0) == 0; }))
            envText.push_back(text);
    }
    std::vector<char*> env;
    for (const std::string& entry : envText)
        env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);

    int pipe[2];
    // O_CLOEXEC closes both original ends in the child on exec. Its stdin is the dup2 copy, which
    // does not inherit that flag.
    if (pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent only writes, and it closes its read end so the child alone holds one.
    close(pipe[0]);
    if (failed == 0)
    {
        // If the child has already exited or closed its stdin, the write fails with EPIPE instead
        // of SIGPIPE ending the test process.
        const sighandler_t previous = signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] const ssize_t written = write(pipe[1], input.data(), input.size());
        signal(SIGPIPE, previous);
    }
    // Closing the write end gives the child end-of-file after the input.
    close(pipe[1]);
    return failed == 0 ? pid : -1;
}

int ExitStatusOf(pid_t pid)
{
    return platform::WaitForProgram(pid);
}

std::vector<pid_t> ChildrenWith(pid_t parent, const std::vector<std::string>& words)
{
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    while (dirent* entry = readdir(proc))
    {
        // Entries that are not numbers, like "self", give 0 from atoi and are skipped.
        const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
        if (pid <= 0)
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        std::ifstream statFile(folder + "/stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // pid (name) state ppid ...: the name may hold blanks, so read after its closing bracket.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid != parent)
            continue;
        std::ifstream cmdlineFile(folder + "/cmdline");
        std::string cmdline((std::istreambuf_iterator<char>(cmdlineFile)), std::istreambuf_iterator<char>());
        // The arguments are NUL-separated. As spaces, the words are matched as substrings, and an
        // empty list matches every child.
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        bool all = true;
        for (const std::string& word : words)
            all = all && cmdline.find(word) != std::string::npos;
        if (all)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

bool HandlesTerminate(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}
