#pragma once

#include "core/WorkWait.h"
#include "document/GuiThreadHandOver.h"
#include "document/HeartBeatWake.h"

#include <thread>

// The thread that paces the redraws: it hands the active document window's heartbeat to the GUI
// thread, waits for it and, while a view still has a redraw to do, beats again after a short rest.
// When the views are at rest it waits to be woken (QTE_WakeHeartBeat) instead of looking for work, so
// an idle editor costs nothing. It never touches GL, a document or a window; whatever it learns of
// them is learnt on the GUI thread.
class QTE_RenderThread : public QTE_HeartBeatWaker
{
public:
    // What the thread does after a heartbeat.
    enum Pace
    {
        PACE_REST,  // nothing to draw (no active document, one not ready or closing, the views at
                    // rest): wait to be woken
        PACE_SHORT, // a view still has a redraw to do: beat again after 1 ms
    };

    QTE_RenderThread() = default;
    // Stops the thread.
    ~QTE_RenderThread();
    QTE_RenderThread(const QTE_RenderThread&) = delete;
    QTE_RenderThread& operator=(const QTE_RenderThread&) = delete;

    // Installs the thread as the heartbeat's waker; the first heartbeat runs at once.
    void Start();
    // Called on the GUI thread: asks the thread to end, waking it, cancels a heartbeat not yet begun
    // and joins.
    void Stop();

    // Any thread: the next heartbeat runs now, or after the one under way.
    void Wake() override;

    // On the GUI thread: runs the heartbeat of the active document's window when the document is
    // ready and its window is not closing.
    static Pace SyncHeartBeat();

private:
    void Execute();
    // Blocks until woken or stopped; true when woken.
    bool WaitForWake();

    QTE_GuiThreadHandOver m_HandOver;
    std::thread m_Thread;
    QTE_WorkWait m_Wait{QTE_PAUSE_RENDER_THREAD};
    // Under the wait's lock: a wake sets it and the thread clears it before it beats, so that a wake
    // during a heartbeat brings one more.
    bool m_bWakeRequested = true;
};
