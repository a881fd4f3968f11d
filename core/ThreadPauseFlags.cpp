#include "core/ThreadPauseFlags.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace
{
// One byte a thread, read by the worker threads between two pieces of work.
std::atomic<uint8_t> g_paused[QTE_PAUSED_THREAD_COUNT] = {0, 0, 0};
// Whoever changes a flag or a sleeper's stop takes the lock after the change and before waking, so a
// sleeper never misses it between its test and its sleep.
std::mutex g_pauseLock;
std::condition_variable g_pauseChanged;
} // namespace

void QTE_PauseThread(QTE_PausedThread thread)
{
    std::lock_guard lock(g_pauseLock);
    g_paused[thread].store(1);
}

void QTE_ResumeThreads()
{
    {
        std::lock_guard lock(g_pauseLock);
        for (auto& flag : g_paused)
            flag.store(0);
    }
    g_pauseChanged.notify_all();
}

bool QTE_IsThreadPaused(QTE_PausedThread thread)
{
    return g_paused[thread].load() != 0;
}

void QTE_SleepWhilePaused(QTE_PausedThread thread, const std::function<bool()>& stopped)
{
    std::unique_lock lock(g_pauseLock);
    g_pauseChanged.wait(lock, [&] { return !QTE_IsThreadPaused(thread) || stopped(); });
}

void QTE_WakePausedThreads()
{
    {
        std::lock_guard lock(g_pauseLock);
    }
    g_pauseChanged.notify_all();
}
