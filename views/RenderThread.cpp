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
} // namespace

QTE_RenderThread::~QTE_RenderThread()
{
    Stop();
}

void QTE_RenderThread::Start()
{
    if (!m_Thread.joinable() && !m_bTerminated.load())
        m_Thread = std::thread([this] { Execute(); });
}

void QTE_RenderThread::Stop()
{
    m_bTerminated.store(true);
    m_HandOver.Cancel();
    if (m_Thread.joinable())
        m_Thread.join();
}

QTE_RenderThread::Pace QTE_RenderThread::SyncHeartBeat()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return PACE_IDLE;
    if (!document->m_bReady || !document->m_pWindow || document->m_pWindow->IsClosing())
        return PACE_NONE;
    document->m_pWindow->HeartBeatTimer();
    return PACE_SHORT;
}

void QTE_RenderThread::Execute()
{
    pthread_setname_np(pthread_self(), "RenderThread");
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), RENDER_THREAD_NICE);
    while (!m_bTerminated.load())
    {
        if (QTE_ThreadPauseFlags[QTE_PAUSE_RENDER_THREAD].load(std::memory_order_relaxed))
        {
            std::this_thread::yield();
            continue;
        }
        Pace pace = PACE_NONE;
        if (!m_HandOver.Synchronize([&pace] { pace = SyncHeartBeat(); }))
            break;
        if (pace == PACE_SHORT)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else if (pace == PACE_IDLE)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
