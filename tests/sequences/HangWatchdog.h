#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the process when what the runner does outlasts its bound on the clock: a command that hangs never
// returns to the runner, so another thread prints the line "HANG: <what>" and ends the process with
// HANG_EXIT_STATUS, for scripts/sequences.sh to report and shrink the sequence as it does a crash.
class HangWatchdog
{
public:
    static constexpr int HANG_EXIT_STATUS = 3;

    HangWatchdog();
    ~HangWatchdog();
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

    // From now until Disarm or the next Arm, `what` runs for at most that many seconds on the clock.
    void Arm(const std::string& what, double seconds);
    void Disarm();

private:
    void Watch();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bArmed = false;
    bool m_bStopping = false;
    std::chrono::steady_clock::time_point m_Deadline;
    double m_fSeconds = 0.0;
    std::string m_What;
    std::thread m_Thread;
};
