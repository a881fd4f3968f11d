#include "ui/CloseOnSignals.h"

#include "core/ConsoleOutput.h"
#include "ui/QteMainWindow.h"
#include "ui/ScriptRunInput.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A script or a modal window is waited for this long before the close is tried again.
constexpr int RETRY_MILLISECONDS = 100;

volatile sig_atomic_t g_signalPipe = -1;

void WriteSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    if (g_signalPipe >= 0)
    {
        // A full pipe already holds a close request.
        [[maybe_unused]] const ssize_t written = write(g_signalPipe, &byte, 1);
    }
    errno = saved;
}
} // namespace

QTE_CloseOnSignals::QTE_CloseOnSignals()
{
    if (pipe2(m_Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        QTE_Printf("QTE_CloseOnSignals(): не удалось создать канал для сигналов: %s\n", strerror(errno));
        m_Pipe[0] = m_Pipe[1] = -1;
        return;
    }
    g_signalPipe = m_Pipe[1];
    m_pNotifier = new QSocketNotifier(m_Pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] { SignalArrived(); });

    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_OldTerm);
    sigaction(SIGINT, &action, &m_OldInt);
}

QTE_CloseOnSignals::~QTE_CloseOnSignals()
{
    if (m_Pipe[0] < 0)
        return;
    sigaction(SIGTERM, &m_OldTerm, nullptr);
    sigaction(SIGINT, &m_OldInt, nullptr);
    g_signalPipe = -1;
    delete m_pNotifier;
    close(m_Pipe[0]);
    close(m_Pipe[1]);
}

void QTE_CloseOnSignals::SignalArrived()
{
    char bytes[64];
    while (read(m_Pipe[0], bytes, sizeof(bytes)) > 0)
    {
    }
    CloseMainWindow();
}

void QTE_CloseOnSignals::CloseMainWindow()
{
    if (!qteMainWindow || qteMainWindow->m_bClosing)
        return;
    // A running script stops first; a modal window keeps the main window's close button from working
    // until it has its answer. The close is tried again after either.
    QTE_ScriptRunInput* run = QTE_ScriptRunInput::Running();
    if (run)
        run->RequestStop();
    if (run || QApplication::activeModalWidget())
    {
        if (!m_bRetryQueued)
        {
            m_bRetryQueued = true;
            QTimer::singleShot(RETRY_MILLISECONDS, this,
                               [this]
                               {
                                   m_bRetryQueued = false;
                                   CloseMainWindow();
                               });
        }
        return;
    }
    qteMainWindow->close();
}
