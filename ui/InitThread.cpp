#include "ui/InitThread.h"

#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "document/GuiThreadCalls.h"
#include "plugin_host/PluginLoader.h"
#include "ui/QteMainWindow.h"
#include "ui/QteSplashWindow.h"
#include "ui/UpdateCheck.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace
{
// Not an owning static: an exit while the thread runs must not destroy a thread that is still
// joinable, nor join it from itself.
QTE_InitThread* g_pInitThread = nullptr;
} // namespace

// Shared with the calls queued on the GUI thread, which may outlive the thread object unrun.
struct QTE_InitThread::Handover
{
    std::mutex lock;
    std::condition_variable changed;
    bool stop = false;
    // Counts the calls that have run.
    unsigned done = 0;
};

QTE_InitThread::QTE_InitThread() : m_pHandover(std::make_shared<Handover>())
{
    m_Thread = std::thread([this] { Execute(); });
}

QTE_InitThread::~QTE_InitThread()
{
    {
        std::lock_guard lock(m_pHandover->lock);
        m_pHandover->stop = true;
    }
    m_pHandover->changed.notify_all();
    m_Thread.join();
}

bool QTE_InitThread::Synchronize(std::function<void()> call)
{
    unsigned waitingFor = 0;
    {
        std::lock_guard lock(m_pHandover->lock);
        if (m_pHandover->stop)
            return false;
        // Only this thread hands calls over, and they run in order.
        waitingFor = m_pHandover->done + 1;
    }
    QTE_PostToGuiThread(
        [handover = m_pHandover, call = std::move(call)]
        {
            // The GUI thread is the one that tells the thread to stop, so nothing changes this flag
            // while the call runs.
            {
                std::lock_guard lock(handover->lock);
                if (handover->stop)
                    return;
            }
            call();
            {
                std::lock_guard lock(handover->lock);
                ++handover->done;
            }
            handover->changed.notify_all();
        });
    std::unique_lock lock(m_pHandover->lock);
    m_pHandover->changed.wait(lock, [&] { return m_pHandover->stop || m_pHandover->done >= waitingFor; });
    return m_pHandover->done >= waitingFor;
}

void QTE_InitThread::Execute()
{
    pthread_setname_np(pthread_self(), "Initialization");
    QTE_LoadAllPlugins();
    if (EditorOptions.m_bPromptAutoUICompact)
    {
        bool yes = false;
        if (!Synchronize(
                [&yes]
                {
                    yes =
                        QTE_GetPromptService().AskQuestion("Использовать автоматическое включение компактной "
                                                           "раскладки интерфейса при необходимости?",
                                                           "Вопрос");
                }))
            return;
        EditorOptions.m_bPromptAutoUICompact = false;
        EditorOptions.m_bUseAutoUICompact = yes;
    }
    Synchronize(ShowMainWindow);
}

void QTE_InitThread::ShowMainWindow()
{
    if (qteSplashWindow)
        qteSplashWindow->close();
    if (!qteMainWindow)
        return;
    qteMainWindow->setEnabled(true);
    qteMainWindow->show();
    qteMainWindow->activateWindow();
    qteMainWindow->setFocus();
    if (EditorOptions.m_bCheckForUpdates)
        QTE_StartUpdateCheck();
    qteMainWindow->FinishStartup();
}

void QTE_StartInitThread()
{
    if (!g_pInitThread)
        g_pInitThread = new QTE_InitThread;
}

void QTE_StopInitThread()
{
    delete g_pInitThread;
    g_pInitThread = nullptr;
}
