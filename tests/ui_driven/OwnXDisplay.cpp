#include "tests/ui_driven/OwnXDisplay.h"

#include "tests/support/TempDir.h"
#include "tests/ui_driven/WindowRequests.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace
{
constexpr int START_LIMIT_MS = 60000;
// Between two looks at the screen's selection while the manager starts.
constexpr int MANAGER_POLL_MS = 10;

// The program found on the path, its input from /dev/null; the actions set what else it gets. Answers
// posix_spawnp's error, 0 when it started.
int Spawn(pid_t& pid, std::vector<std::string> args, char* const* environment,
          const std::function<void(posix_spawn_file_actions_t*)>& actions)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fileActions;
    posix_spawn_file_actions_init(&fileActions);
    posix_spawn_file_actions_addopen(&fileActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    actions(&fileActions);
    const int failed = posix_spawnp(&pid, argv[0], &fileActions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&fileActions);
    return failed;
}

void End(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    pid = -1;
}

bool SelectionOwned(xcb_connection_t* connection, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    free(reply);
    return owned;
}
} // namespace

OwnXDisplay::OwnXDisplay(Manager manager, int depth)
{
    StartServer(depth);
    if (manager == Manager::Openbox && !m_sName.empty())
        StartManager();
}

OwnXDisplay::~OwnXDisplay()
{
    // The manager first: it ends with the windows it framed still on a live server.
    End(m_Manager);
    End(m_Server);
}

void OwnXDisplay::Fail(const std::string& why)
{
    m_sFailure = "OwnXDisplay: " + why;
    fprintf(stderr, "%s\n", m_sFailure.c_str());
}

void OwnXDisplay::StartServer(int depth)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        Fail("no pipe for Xvfb to name its display");
        return;
    }
    // The server picks a free display itself and writes its number to the descriptor: no race with
    // other runs starting theirs at the same moment.
    const int failed = Spawn(m_Server,
                             {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                              "1280x1024x" + std::to_string(depth), "-nolisten", "tcp"},
                             environ,
                             [&](posix_spawn_file_actions_t* actions)
                             { posix_spawn_file_actions_addclose(actions, pipeEnds[0]); });
    close(pipeEnds[1]);
    if (failed != 0)
    {
        m_Server = -1;
        close(pipeEnds[0]);
        Fail("Xvfb could not start (" + std::string(strerror(failed)) + ")");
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
        Fail("Xvfb named no display");
        return;
    }
    m_sName = ":" + number;
}

void OwnXDisplay::StartManager()
{
    m_pManagerHome = std::make_unique<TempDir>();
    const std::string log = m_pManagerHome->file("openbox.log");
    // Debian's own configuration, as the package installs it, whatever the user keeps in their home;
    // no session manager to register with.
    const int failed =
        Spawn(m_Manager,
              {"env", "DISPLAY=" + m_sName, "XDG_CONFIG_HOME=" + m_pManagerHome->file("config"),
               "XDG_CACHE_HOME=" + m_pManagerHome->file("cache"), "openbox", "--sm-disable"},
              environ,
              [&log](posix_spawn_file_actions_t* actions)
              {
                  posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, log.c_str(),
                                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
                  posix_spawn_file_actions_adddup2(actions, STDOUT_FILENO, STDERR_FILENO);
              });
    if (failed != 0)
    {
        m_Manager = -1;
        Fail("the window manager openbox could not start (" + std::string(strerror(failed)) + ")");
        return;
    }
    if (!WaitForManager())
        Fail("the window manager openbox never took the screen " + m_sName +
             " (scripts/setup.sh installs it); it said:\n" + m_pManagerHome->read("openbox.log"));
}

bool OwnXDisplay::WaitForManager()
{
    xcb_connection_t* connection = xcb_connect(m_sName.c_str(), nullptr);
    bool held = false;
    if (!xcb_connection_has_error(connection))
    {
        // A manager of the ICCCM holds its screen's selection while it manages the screen.
        const xcb_atom_t selection = InternAtom(connection, "WM_S0");
        const auto start = std::chrono::steady_clock::now();
        while (!(held = SelectionOwned(connection, selection)))
        {
            int status = 0;
            if (waitpid(m_Manager, &status, WNOHANG) == m_Manager)
            {
                m_Manager = -1;
                break;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(START_LIMIT_MS))
                break;
            poll(nullptr, 0, MANAGER_POLL_MS);
        }
    }
    xcb_disconnect(connection);
    return held;
}
