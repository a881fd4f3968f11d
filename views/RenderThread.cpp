/*
 * Runs the redraw pacing loop on its own thread. It waits for a wake, then hands the heartbeat
 * query to the GUI thread. If a view still needs drawing, it rests briefly and wakes itself. Start
 * registers the thread as the heartbeat waker. Stop unregisters it, stops the wait and cancels the
 * hand-over before joining.
 */
#include "views/RenderThread.h"

#include "core/ActiveDocument.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"

#include <chrono>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// Below the GUI thread, so pacing never competes with input.
constexpr int RENDER_THREAD_NICE = 5;
// The rest between two heartbeats while a view is in motion.
constexpr std::chrono::milliseconds SHORT_REST(1);
} // namespace

QTE_RenderThread::~QTE_RenderThread()
{
    Stop();
}

void QTE_RenderThread::Start()
{
    // Neither a running thread nor a stopped wait is started again.
    if (m_Thread.joinable() || m_Wait.Stopped())
        return;
    QTE_SetHeartBeatWaker(this);
    m_Thread = std::thread([this] { Execute(); });
}

void QTE_RenderThread::Stop()
{
    QTE_UnsetHeartBeatWaker(this);
    m_Wait.Stop();
    m_HandOver.Cancel();
    if (m_Thread.joinable())
        m_Thread.join();
}

void QTE_RenderThread::Wake()
{
    m_Wait.Wake([this] { m_bWakeRequested = true; });
}

QTE_RenderThread::Pace QTE_RenderThread::SyncHeartBeat()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !document->m_bReady || !document->m_pWindow || document->m_pWindow->IsClosing())
        return PACE_REST;
    return document->m_pWindow->HeartBeatTimer() ? PACE_SHORT : PACE_REST;
}

bool QTE_RenderThread::WaitForWake()
{
    // Paused by the user's command, a woken thread beats once resumed.
    return m_Wait.Wait([this] { return m_bWakeRequested; }, [this] { m_bWakeRequested = false; });
}

void QTE_RenderThread::Execute()
{
    pthread_setname_np(pthread_self(), "RenderThread");
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), RENDER_THREAD_NICE);
    while (WaitForWake())
    {
        Pace pace = PACE_REST;
        if (!m_HandOver.Synchronize([&pace] { pace = SyncHeartBeat(); }))
            break;
        // When the short rest reports true, the thread wakes itself, so the next WaitForWake
        // returns at once for another beat.
        if (pace == PACE_SHORT && m_Wait.Rest(SHORT_REST))
            Wake();
    }
}
