#include "document/HeartBeatWake.h"

#include <mutex>

namespace
{
// Held while the waker is woken, so that it is never uninstalled part-way through a wake.
std::mutex g_wakerLock;
QTE_HeartBeatWaker* g_waker = nullptr;
} // namespace

void QTE_SetHeartBeatWaker(QTE_HeartBeatWaker* waker)
{
    std::lock_guard lock(g_wakerLock);
    g_waker = waker;
}

void QTE_UnsetHeartBeatWaker(const QTE_HeartBeatWaker* waker)
{
    std::lock_guard lock(g_wakerLock);
    if (g_waker == waker)
        g_waker = nullptr;
}

void QTE_WakeHeartBeat()
{
    std::lock_guard lock(g_wakerLock);
    if (g_waker)
        g_waker->Wake();
}
