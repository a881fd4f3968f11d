#include "tests/ui_driven/OwnXDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int START_LIMIT_MS = 60000;
}

OwnXDisplay::OwnXDisplay(int depth)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    // The server picks a free display itself and writes its number to the descriptor: no race with
    // other runs starting theirs at the same moment.
    const std::string fd = std::to_string(pipeEnds[1]);
    std::vector<std::string> args = {
        "Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x" + std::to_string(depth), "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const int failed = posix_spawnp(&m_Server, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0)
    {
        m_Server = -1;
        close(pipeEnds[0]);
        fprintf(stderr, "OwnXDisplay: Xvfb could not start (%d)\n", failed);
        return;
    }
    std::string number;
    pollfd wait = {pipeEnds[0], POLLIN, 0};
    char c;
    while (poll(&wait, 1, START_LIMIT_MS) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeEnds[0]);
    if (number.empty())
    {
        fprintf(stderr, "OwnXDisplay: Xvfb named no display\n");
        return;
    }
    m_sName = ":" + number;
}

OwnXDisplay::~OwnXDisplay()
{
    if (m_Server <= 0)
        return;
    kill(m_Server, SIGTERM);
    int status = 0;
    while (waitpid(m_Server, &status, 0) < 0 && errno == EINTR)
    {
    }
}
