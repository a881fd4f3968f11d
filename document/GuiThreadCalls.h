#pragma once

#include <functional>

// How code below the user interface reaches the GUI thread: the user interface fills it at start-up
// with the framework's queued call; tests fill it with a queue they run themselves. Without it every
// call runs on the calling thread (a program without windows has only one thread that reports).
class QTE_GuiThreadCalls
{
public:
    // True on the thread that runs the posted calls.
    virtual bool IsGuiThread() const = 0;
    // Queues the call for the GUI thread and returns at once. A call that is never run (the program
    // is ending) is destroyed unrun.
    virtual void Post(std::function<void()> call) = 0;

protected:
    ~QTE_GuiThreadCalls() = default;
};

// Null uninstalls.
void QTE_SetGuiThreadCalls(QTE_GuiThreadCalls* calls);
QTE_GuiThreadCalls* QTE_GetGuiThreadCalls();

// Runs the call on the GUI thread without waiting for it: at once on the GUI thread itself or when no
// calls are installed, queued otherwise.
void QTE_PostToGuiThread(std::function<void()> call);
