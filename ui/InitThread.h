#pragma once

#include "document/GuiThreadHandOver.h"

#include <thread>

// The initialization thread ("Initialization"): loads the plug-ins, asks once whether the interface
// may switch to the compact arrangement by itself, then hands the rest of the start to the GUI thread
// and waits until it has run. Every window it needs it reaches through a blocking call on the GUI
// thread; told to stop, it leaves such a call unrun and ends.
class QTE_InitThread
{
public:
    // Starts the thread.
    QTE_InitThread();
    // Stop, then join.
    ~QTE_InitThread();
    QTE_InitThread(const QTE_InitThread&) = delete;
    QTE_InitThread& operator=(const QTE_InitThread&) = delete;

    // The hand-over, on the GUI thread: the splash window closed, the main window enabled, shown and
    // focused, the update check when the options ask for it, then the main window's own start.
    static void ShowMainWindow();

private:
    void Execute();

    // Cancelled when the thread is told to stop: a call not yet begun is left unrun.
    QTE_GuiThreadHandOver m_HandOver;
    std::thread m_Thread;
};

// The one initialization thread of the process: started once the forms it relies on exist, stopped
// and joined on the GUI thread after the message loop, before the shutdown chain. Stopping a thread
// that was never started does nothing.
void QTE_StartInitThread();
void QTE_StopInitThread();
