#include "ui/InitThread.h"

#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "plugin_host/PluginLoader.h"
#include "ui/CloseOnSignals.h"
#include "ui/QteMainWindow.h"
#include "ui/QteSplashWindow.h"
#include "ui/UpdateCheck.h"

#include <pthread.h>

namespace
{
// Not an owning static: an exit while the thread runs must not destroy a thread that is still
// joinable, nor join it from itself.
QTE_InitThread* g_pInitThread = nullptr;
} // namespace

QTE_InitThread::QTE_InitThread()
{
    m_Thread = std::thread([this] { Execute(); });
}

QTE_InitThread::~QTE_InitThread()
{
    m_HandOver.Cancel();
    m_Thread.join();
}

void QTE_InitThread::Execute()
{
    pthread_setname_np(pthread_self(), "Initialization");
    QTE_LoadAllPlugins();
    if (EditorOptions.m_bPromptAutoUICompact)
    {
        bool yes = false;
        bool answered = false;
        if (!m_HandOver.Synchronize(
                [&yes, &answered]
                {
                    // The splash keeps above every window and would cover the question; the plug-ins
                    // it reports on are loaded.
                    if (qteSplashWindow)
                        qteSplashWindow->close();
                    yes =
                        QTE_GetPromptService().AskQuestion("Использовать автоматическое включение компактной "
                                                           "раскладки интерфейса при необходимости?",
                                                           "Вопрос");
                    // Closed by a signal, the question has no answer of the user's: it comes again at the
                    // next start.
                    answered = !QTE_SignalAskedToEnd();
                }))
            return;
        if (answered)
        {
            EditorOptions.m_bPromptAutoUICompact = false;
            EditorOptions.m_bUseAutoUICompact = yes;
        }
    }
    m_HandOver.Synchronize(ShowMainWindow);
}

void QTE_InitThread::ShowMainWindow()
{
    if (qteSplashWindow)
        qteSplashWindow->close();
    // A signal may have closed the main window while the start was still asking.
    if (!qteMainWindow || qteMainWindow->m_bClosing)
        return;
    qteMainWindow->setEnabled(true);
    qteMainWindow->show();
    qteMainWindow->activateWindow();
    qteMainWindow->setFocus();
    // Without an address there is nothing to ask: a check would only fail at every start.
    if (EditorOptions.m_bCheckForUpdates && EditorOptions.m_szUpdatesURL[0])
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
