#include "document/GuiThreadHandOver.h"

#include "document/GuiThreadCalls.h"

#include <condition_variable>

// One call handed to the GUI thread. The posted call holds it, not the hand-over, so a call run after
// the hand-over is gone finds its state and does nothing.
struct QTE_GuiThreadHandOver::PendingCall
{
    enum class State
    {
        Waiting,
        Running,
        Done,
        Cancelled
    };

    explicit PendingCall(std::function<void()> function) : call(std::move(function)) {}

    // On the GUI thread.
    void Run()
    {
        {
            std::lock_guard lock(mutex);
            if (state != State::Waiting)
                return;
            state = State::Running;
        }
        call();
        {
            std::lock_guard lock(mutex);
            state = State::Done;
        }
        finished.notify_all();
    }

    // A call that has begun runs to its end.
    void Cancel()
    {
        {
            std::lock_guard lock(mutex);
            if (state == State::Waiting)
                state = State::Cancelled;
        }
        finished.notify_all();
    }

    // True when it ran.
    bool Wait()
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return state == State::Done || state == State::Cancelled; });
        return state == State::Done;
    }

    std::function<void()> call;
    std::mutex mutex;
    std::condition_variable finished;
    State state = State::Waiting;
};

bool QTE_GuiThreadHandOver::Synchronize(std::function<void()> call)
{
    QTE_GuiThreadCalls* gui = QTE_GetGuiThreadCalls();
    if (!gui || gui->IsGuiThread())
    {
        call();
        return true;
    }
    auto pending = std::make_shared<PendingCall>(std::move(call));
    {
        std::lock_guard lock(m_Lock);
        if (m_bCancelled)
            return false;
        m_PendingCalls.push_back(pending);
    }
    gui->Post([pending] { pending->Run(); });
    const bool ran = pending->Wait();
    std::lock_guard lock(m_Lock);
    std::erase(m_PendingCalls, pending);
    return ran;
}

void QTE_GuiThreadHandOver::Cancel()
{
    std::lock_guard lock(m_Lock);
    m_bCancelled = true;
    for (const std::shared_ptr<PendingCall>& pending : m_PendingCalls)
        pending->Cancel();
}
