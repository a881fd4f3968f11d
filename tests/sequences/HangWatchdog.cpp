/*
 * Kills the process if an armed bound on the clock runs out. Arm and Disarm change the shared
 * state under the mutex and wake the watch thread; the destructor stops and joins it.
 */
#include "tests/sequences/HangWatchdog.h"

#include <cstdio>
#include <unistd.h>

// m_Thread is declared last, so every field Watch reads is initialized before the thread starts.
HangWatchdog::HangWatchdog() : m_Thread([this] { Watch(); }) {}

HangWatchdog::~HangWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void HangWatchdog::Arm(const std::string& what, double seconds)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bArmed = true;
        m_What = what;
        m_fSeconds = seconds;
        m_Deadline = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
    }
    m_Changed.notify_all();
}

void HangWatchdog::Disarm()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bArmed = false;
    }
    m_Changed.notify_all();
}

void HangWatchdog::Watch()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_bStopping)
    {
        if (!m_bArmed)
        {
            m_Changed.wait(lock);
            continue;
        }
        // A re-Arm or Disarm also wakes the wait; the extra checks send those back round the loop
        // instead of ending the process.
        if (m_Changed.wait_until(lock, m_Deadline) == std::cv_status::timeout && m_bArmed && !m_bStopping &&
            std::chrono::steady_clock::now() >= m_Deadline)
        {
            // The main thread is stuck inside the editor: nothing can be unwound, only reported.
            printf("HANG: %s, still running after %.0f s on the clock\n", m_What.c_str(), m_fSeconds);
            // _exit does not flush stdio buffers, so the line would be lost without this.
            fflush(stdout);
            _exit(HANG_EXIT_STATUS);
        }
    }
}
