#include "ui/ProcessExit.h"

#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "platform/ExecutablePath.h"
#include "ui/PanicProcess.h"

#include <QGuiApplication>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Plain arrays: the exit handler may run after static objects have been destroyed.
std::atomic<bool> g_formsReady{false};
std::atomic<bool> g_earlyPanic{false};
char g_executable[4096];
char g_platform[64];

void WriteAll(int fd, const char* bytes, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

// Runs the panic window's process with the message and waits for it; false when it could not start.
bool RunPanicProcess(const char* message)
{
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    char platformArgument[] = "-platform";
    // The spawned process gets copies; nothing writes through these. Before the forms exist no
    // platform is known: the window takes the one the environment names.
    char* argv[] = {g_executable, const_cast<char*>(QTE_PANIC_ARGUMENT), platformArgument, g_platform,
                    nullptr};
    if (!g_platform[0])
        argv[2] = nullptr;
    pid_t child = 0;
    const int failed = posix_spawn(&child, g_executable, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    if (failed)
    {
        close(input[1]);
        return false;
    }
    // A window that is already gone must not end this process with a signal instead of 666.
    signal(SIGPIPE, SIG_IGN);
    WriteAll(input[1], message, strlen(message));
    close(input[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return true;
}

// Before the forms exist: a display the panic window can show on, unless the environment asks for a
// platform that shows nothing.
bool DisplayForEarlyPanic()
{
    const char* platform = getenv("QT_QPA_PLATFORM");
    if (platform && (strcmp(platform, "offscreen") == 0 || strcmp(platform, "minimal") == 0))
        return false;
    return getenv("DISPLAY") || getenv("WAYLAND_DISPLAY");
}
} // namespace

void QTE_AllowEarlyPanicWindow()
{
    QTE_BoundedCopy(g_executable, sizeof(g_executable), platform::ExecutablePath().c_str());
    g_earlyPanic = true;
}

void QTE_SetPanicFormsReady(bool ready, const std::string& executable)
{
    if (ready)
    {
        QTE_BoundedCopy(g_executable, sizeof(g_executable),
                        executable.empty() ? platform::ExecutablePath().c_str() : executable.c_str());
        QTE_BoundedCopy(g_platform, sizeof(g_platform), QGuiApplication::platformName().toUtf8().constData());
    }
    g_formsReady = ready;
}

void ShowPanicOnExit()
{
    const char* message = QTE_GetFatalMessage();
    if (!message[0])
        return;
    // The offscreen platform has nobody to read a window.
    if (g_formsReady && strcmp(g_platform, "offscreen") != 0 && RunPanicProcess(message))
        _exit(QTE_FATAL_EXIT_CODE);
    fprintf(stderr, "%s\n", message);
    fflush(stderr);
    // A start that ends before any window exists (a damaged data archive, no image library) still says
    // why on the screen.
    if (!g_formsReady && g_earlyPanic && DisplayForEarlyPanic())
        RunPanicProcess(message);
    // The worker threads the forms started are still running: the rest of the exit processing would
    // destroy what they use (a running thread's object ends the process with an abort).
    _exit(QTE_FATAL_EXIT_CODE);
}
