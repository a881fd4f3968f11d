#include "views/RenderThread.h"

#include "core/ActiveDocument.h"
#include "core/ThreadPauseFlags.h"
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
    if (m_Thread.joinable() || m_bTerminated.load())
        return;
    QTE_SetHeartBeatWaker(this);
    m_Thread = std::thread([this] { Execute(); });
}

void QTE_RenderThread::Stop()
{
    QTE_UnsetHeartBeatWaker(this);
    {
        std::lock_guard lock(m_WakeLock);
        m_bTerminated.store(true);
    }
    m_Woken.notify_all();
    m_HandOver.Cancel();
    if (m_Thread.joinable())
        m_Thread.join();
}

void QTE_RenderThread::Wake()
{
    {
        std::lock_guard lock(m_WakeLock);
        m_bWakeRequested = true;
    }
    m_Woken.notify_all();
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
    std::unique_lock lock(m_WakeLock);
    m_Woken.wait(lock, [this] { return m_bWakeRequested || m_bTerminated.load(); });
    m_bWakeRequested = false;
    return !m_bTerminated.load();
}

void QTE_RenderThread::Execute()
{
    pthread_setname_np(pthread_self(), "RenderThread");
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), RENDER_THREAD_NICE);
    while (WaitForWake())
    {
        // Paused by the user's command, a woken thread beats once resumed.
        while (QTE_ThreadPauseFlags[QTE_PAUSE_RENDER_THREAD].load(std::memory_order_relaxed) &&
               !m_bTerminated.load())
            std::this_thread::yield();
        Pace pace = PACE_REST;
        if (!m_HandOver.Synchronize([&pace] { pace = SyncHeartBeat(); }))
            break;
        if (pace != PACE_SHORT)
            continue;
        std::unique_lock lock(m_WakeLock);
        m_Woken.wait_for(lock, SHORT_REST, [this] { return m_bTerminated.load(); });
        m_bWakeRequested = true;
    }
}
