/*
 * Holds posted calls under a lock until the thread that built the object runs them in Pump. It is
 * installed as the GUI-thread calls for as long as it lives.
 */
#include "tests/support/QueuedGuiThread.h"

QueuedGuiThread::QueuedGuiThread() : m_guiThread(std::this_thread::get_id())
{
    QTE_SetGuiThreadCalls(this);
}

QueuedGuiThread::~QueuedGuiThread()
{
    QTE_SetGuiThreadCalls(nullptr);
}

bool QueuedGuiThread::IsGuiThread() const
{
    return std::this_thread::get_id() == m_guiThread;
}

void QueuedGuiThread::Post(std::function<void()> call)
{
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(call));
}

int QueuedGuiThread::Pump()
{
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(m_lock);
        // Swapping the queue out lets the calls run with the lock released, so a call may Post
        // again. Such calls wait for the next Pump.
        calls.swap(m_calls);
    }
    for (std::function<void()>& call : calls)
        call();
    return static_cast<int>(calls.size());
}

int QueuedGuiThread::Posted()
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_calls.size());
}
