#include "ui/CloseOnSignals.h"

#include "core/ConsoleOutput.h"
#include "core/UnsavedWorkQuestion.h"
#include "ui/QteMainWindow.h"
#include "ui/ScriptRunInput.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A script, a question about unsaved work or a closed window's loop is waited for this long before the
// next step.
constexpr int RETRY_MILLISECONDS = 100;

volatile sig_atomic_t g_signalPipe = -1;
// Read and written in the GUI thread only.
bool g_endAsked = false;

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
    // The end a signal asked for was this watcher's to carry out; a later one starts with none.
    g_endAsked = false;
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
    g_endAsked = true;
    CloseMainWindow();
}

bool QTE_SignalAskedToEnd()
{
    return g_endAsked;
}

void QTE_CloseOnSignals::RetryLater()
{
    if (m_bRetryQueued)
        return;
    m_bRetryQueued = true;
    QTimer::singleShot(RETRY_MILLISECONDS, this,
                       [this]
                       {
                           m_bRetryQueued = false;
                           CloseMainWindow();
                       });
}

void QTE_CloseOnSignals::CloseMainWindow()
{
    if (!qteMainWindow || qteMainWindow->m_bClosing || m_bClosingMainWindow)
        return;
    if (QTE_ScriptRunInput* run = QTE_ScriptRunInput::Running())
    {
        run->Request();
        RetryLater();
        return;
    }
    if (QTE_UnsavedWorkQuestion::Asking())
    {
        RetryLater();
        return;
    }
    // An open menu goes first, as a click elsewhere closes it.
    if (QWidget* popup = QApplication::activePopupWidget())
    {
        popup->close();
        RetryLater();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget())
    {
        // Closed as its title bar's button closes it, its cancel. One that stays open has had its own
        // question cancelled, or holds a value it cannot take: the user has it, and the end is called off.
        const QPointer<QWidget> closing(modal);
        modal->close();
        if (closing && closing->isVisible())
        {
            QTE_Printf("Сигнал завершения: окно \"%s\" осталось открытым, редактор не закрыт\n",
                       closing->windowTitle().toUtf8().constData());
            return;
        }
        RetryLater();
        return;
    }
    m_bClosingMainWindow = true;
    qteMainWindow->close();
    m_bClosingMainWindow = false;
}
