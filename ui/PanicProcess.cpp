#include "ui/PanicProcess.h"

#include "core/ConsoleOutput.h"
#include "ui/CarbonStyle.h"
#include "ui/QtePanicForm.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{
int g_quitPipe[2] = {-1, -1};

// A signal handler may only write: the loop reads the byte as its quit request.
void OnTerminate(int)
{
    const char request = 1;
    [[maybe_unused]] const ssize_t written = write(g_quitPipe[1], &request, 1);
}

std::string ReadAll(int fd)
{
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof(chunk))) > 0)
        text.append(chunk, static_cast<size_t>(got));
    return text;
}
} // namespace

void QTE_RunPanicProcess(int argc, char** argv)
{
    // First of all, so that a SIGTERM at any later moment still ends the process with 666.
    if (pipe2(g_quitPipe, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        struct sigaction action = {};
        action.sa_handler = OnTerminate;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
    }
    const std::string message = ReadAll(STDIN_FILENO);

    QApplication application(argc, argv);
    QTE_ApplyCarbonStyle();
    TQtePanicForm form;
    QSocketNotifier quitRequest(g_quitPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitRequest, &QSocketNotifier::activated, &form, [&form] { form.Quit(); });
    form.ShowFatalMessage(message.c_str());
    _exit(QTE_FATAL_EXIT_CODE);
}
