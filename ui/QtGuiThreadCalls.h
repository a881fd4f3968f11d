#pragma once

#include "document/GuiThreadCalls.h"

#include <memory>
#include <thread>

// The GUI thread is the application object's thread: posted calls join its event queue and run in
// the order posted. Made on that thread, before or after the application object. Before the
// application object exists, and after it is gone, the thread that made this service counts as the
// GUI thread and calls posted from other threads are dropped unrun.
class QTE_QtGuiThreadCalls : public QTE_GuiThreadCalls
{
public:
    QTE_QtGuiThreadCalls();
    ~QTE_QtGuiThreadCalls();
    QTE_QtGuiThreadCalls(const QTE_QtGuiThreadCalls&) = delete;
    QTE_QtGuiThreadCalls& operator=(const QTE_QtGuiThreadCalls&) = delete;

    bool IsGuiThread() const override;
    void Post(std::function<void()> call) override;

private:
    class Receiver;

    // Holds the posted calls and runs them on the thread it belongs to, the making thread.
    std::unique_ptr<Receiver> m_pReceiver;
    std::thread::id m_MakingThread;
};
