#pragma once

#include "document/GuiThreadHandOver.h"

#include <atomic>
#include <thread>

// The thread that paces the redraws: it hands the active document window's heartbeat to the GUI
// thread, waits for it and sleeps as the heartbeat answers. It never touches GL, a document or a
// window; whatever it learns of them is learnt on the GUI thread.
class QTE_RenderThread
{
public:
    // How long the thread rests before its next pass.
    enum Pace
    {
        PACE_NONE,  // the document is not ready or its window is closing
        PACE_SHORT, // a heartbeat ran: 1 ms
        PACE_IDLE   // no active document: 50 ms
    };

    QTE_RenderThread() = default;
    // Stops the thread.
    ~QTE_RenderThread();
    QTE_RenderThread(const QTE_RenderThread&) = delete;
    QTE_RenderThread& operator=(const QTE_RenderThread&) = delete;

    void Start();
    // Called on the GUI thread: asks the thread to end, cancels a heartbeat not yet begun and joins.
    void Stop();

    // On the GUI thread: runs the heartbeat of the active document's window when the document is
    // ready and its window is not closing.
    static Pace SyncHeartBeat();

private:
    void Execute();

    QTE_GuiThreadHandOver m_HandOver;
    std::thread m_Thread;
    std::atomic<bool> m_bTerminated{false};
};
