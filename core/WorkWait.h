#pragma once

#include "core/ThreadPauseFlags.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// A worker thread's wait for work: the thread sleeps, without the processor, until its work is there and
// the user has not paused it, or until it is told to stop. Whoever gives it work, stops it or resumes the
// threads wakes it at once. One wait belongs to one worker thread.
class QTE_WorkWait
{
public:
    explicit QTE_WorkWait(QTE_PausedThread pausedBy) : m_PausedBy(pausedBy) {}
    QTE_WorkWait(const QTE_WorkWait&) = delete;
    QTE_WorkWait& operator=(const QTE_WorkWait&) = delete;

    // Any thread: makes the change under the wait's lock, so that the worker, which tests for its work
    // under the same lock, cannot miss it between its test and its sleep; then wakes the worker.
    void Wake(const std::function<void()>& change = {});
    // Any thread: the worker is to end; its waits and rests return false from now on, paused or not.
    void Stop();
    // For a worker started again after a stop.
    void Restart();
    bool Stopped() const { return m_bStopped.load(); }

    // The worker: blocks until ready() holds while the thread is not paused, then runs take() (both
    // under the wait's lock) and answers true; false once stopped.
    bool Wait(const std::function<bool()>& ready, const std::function<void()>& take = {});
    // The worker: a short rest between two pieces of work, cut short by a stop; false once stopped.
    bool Rest(std::chrono::milliseconds rest);

private:
    const QTE_PausedThread m_PausedBy;
    std::atomic<bool> m_bStopped{false};
    std::mutex m_Lock;
    std::condition_variable m_Woken;
};
