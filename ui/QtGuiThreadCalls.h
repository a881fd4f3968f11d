#pragma once

#include "document/GuiThreadCalls.h"

#include <thread>

// The GUI thread is the application object's thread: posted calls join its event queue and run in
// the order posted. Before the application object exists, and after it is gone, the thread that made
// this service counts as the GUI thread and calls posted from other threads are dropped unrun.
class QTE_QtGuiThreadCalls : public QTE_GuiThreadCalls
{
public:
    QTE_QtGuiThreadCalls();

    bool IsGuiThread() const override;
    void Post(std::function<void()> call) override;

private:
    std::thread::id m_MakingThread;
};
