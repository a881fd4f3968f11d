#pragma once

#include <functional>

// The user's pause of the worker threads: [0] the background texture loader, [1] the document loader,
// [2] the render thread. The main window's pause and resume commands set and clear the flags; a paused
// thread sleeps in its wait for work (core/WorkWait.h) until its flag is cleared, and a resume wakes it.
enum QTE_PausedThread
{
    QTE_PAUSE_TEXTURE_LOADER = 0,
    QTE_PAUSE_DOCUMENT_LOADER = 1,
    QTE_PAUSE_RENDER_THREAD = 2,
};
constexpr int QTE_PAUSED_THREAD_COUNT = 3;

void QTE_PauseThread(QTE_PausedThread thread);
// Clears every flag and wakes the paused threads.
void QTE_ResumeThreads();
bool QTE_IsThreadPaused(QTE_PausedThread thread);

// Blocks while the thread's flag is set, unless or until stopped() holds; without the processor. A
// thread that makes stopped() hold wakes the sleeper through QTE_WakePausedThreads.
void QTE_SleepWhilePaused(QTE_PausedThread thread, const std::function<bool()>& stopped);
// Wakes every thread sleeping in QTE_SleepWhilePaused to test its flag and its stop again.
void QTE_WakePausedThreads();
