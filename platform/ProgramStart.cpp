/*
 * Starts a program with posix_spawnp and later collects its exit code. StartProgram builds a
 * null-terminated argument array that points into the caller's strings. It also builds file
 * actions that put standard input (and, when silent, output and error) on /dev/null and change
 * folder. WaitForProgram reaps that child by its id.
 */
#include "platform/ProgramStart.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform
{
int StartProgram(const std::vector<std::string>& argv, const std::string& workingDirectory, bool silent,
                 pid_t* child)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (silent)
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // Order matters: stdout is opened on /dev/null first, so dup2 copies that descriptor onto
        // stderr.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    // posix_spawnp returns the error number itself rather than setting errno.
    const int failed = posix_spawnp(child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed;
}

int WaitForProgram(pid_t child)
{
    int status = 0;
    // A signal interrupting the wait (EINTR) retries; any other waitpid failure answers -1.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace platform
