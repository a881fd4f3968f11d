/*
 * Wait and Rest sleep on one condition variable under m_Lock; Wake, Stop and Restart change state
 * under that lock, then notify, and Wait goes back to its pause sleep whenever it wakes to find
 * the thread paused.
 */
#include "core/WorkWait.h"

void QTE_WorkWait::Wake(const std::function<void()>& change)
{
    {
        std::lock_guard lock(m_Lock);
        if (change)
            change();
    }
    // Notified after unlocking, so the woken worker need not block on the lock at once.
    m_Woken.notify_all();
}

void QTE_WorkWait::Stop()
{
    Wake([this] { m_bStopped.store(true); });
    // The worker may be asleep in its pause.
    QTE_WakePausedThreads();
}

void QTE_WorkWait::Restart()
{
    Wake([this] { m_bStopped.store(false); });
}

bool QTE_WorkWait::Wait(const std::function<bool()>& ready, const std::function<void()>& take)
{
    while (true)
    {
        QTE_SleepWhilePaused(m_PausedBy, [this] { return Stopped(); });
        std::unique_lock lock(m_Lock);
        m_Woken.wait(lock, [&] { return Stopped() || ready(); });
        if (Stopped())
            return false;
        // Paused while it slept: the work waits for the resume, untaken.
        if (QTE_IsThreadPaused(m_PausedBy))
            continue;
        if (take)
            take();
        return true;
    }
}

bool QTE_WorkWait::Rest(std::chrono::milliseconds rest)
{
    std::unique_lock lock(m_Lock);
    // wait_for answers its predicate, so true means stopped and the rest answers false.
    return !m_Woken.wait_for(lock, rest, [this] { return Stopped(); });
}
