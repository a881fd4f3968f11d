#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Hands calls from a worker thread to the GUI thread and waits for each to finish. Cancel refuses
// every further call and releases the callers of those not yet begun, so the GUI thread can join a
// worker that is waiting for it without deadlocking; a call that has begun runs to its end.
class QTE_GuiThreadHandOver
{
public:
    QTE_GuiThreadHandOver() = default;
    QTE_GuiThreadHandOver(const QTE_GuiThreadHandOver&) = delete;
    QTE_GuiThreadHandOver& operator=(const QTE_GuiThreadHandOver&) = delete;

    // Runs the call on the GUI thread (at once when this is it, or when no GUI thread is installed)
    // and waits for it; false when it was cancelled or refused.
    bool Synchronize(std::function<void()> call);
    // Called on the GUI thread.
    void Cancel();

private:
    struct PendingCall;

    // Guards the list of calls waiting for the GUI thread and the cancelled flag.
    std::mutex m_Lock;
    bool m_bCancelled = false;
    std::vector<std::shared_ptr<PendingCall>> m_PendingCalls;
};
