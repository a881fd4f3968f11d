#pragma once

#include "document/GuiThreadCalls.h"

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The GUI thread of a test: the thread that makes it; posted calls wait until that thread pumps them.
// Installed while it lives.
class QueuedGuiThread : public QTE_GuiThreadCalls
{
public:
    QueuedGuiThread();
    ~QueuedGuiThread();

    bool IsGuiThread() const override;
    void Post(std::function<void()> call) override;

    // Runs the calls posted so far, in order; answers how many ran.
    int Pump();
    int Posted();

private:
    std::thread::id m_guiThread;
    std::mutex m_lock;
    std::deque<std::function<void()>> m_calls;
};
