#include "tests/support/ThreadWakeups.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace
{
constexpr int PROBE_WAKES = 50;
// Rests the thread may take to come to sleep: what woke it last (the work given, the pause) may still be
// under way in the first. A thread that polls wakes in every one of them.
constexpr int RESTS_TO_SETTLE = 3;

struct ThreadActivity
{
    long voluntarySwitches = 0;
    // Time on the processor.
    long long runNanoseconds = 0;
};

std::string FirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

long SwitchesIn(const std::filesystem::path& status)
{
    std::ifstream in(status);
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

std::optional<std::filesystem::path> TaskOfThread(const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        if (FirstLine(task.path() / "comm") == name)
            return task.path();
    }
    return std::nullopt;
}

std::optional<ThreadActivity> ActivityOfThread(const std::string& name)
{
    const std::optional<std::filesystem::path> task = TaskOfThread(name);
    if (!task)
        return std::nullopt;
    ThreadActivity activity;
    activity.voluntarySwitches = SwitchesIn(*task / "status");
    // The first field of schedstat is the time the thread has run, in nanoseconds.
    std::ifstream schedstat(*task / "schedstat");
    if (activity.voluntarySwitches < 0 || !(schedstat >> activity.runNanoseconds))
        return std::nullopt;
    return activity;
}

long long OwnRunNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Looks for work every millisecond, as the fault it stands beside would, until it has woken so often;
// answers its time on the processor meanwhile.
long long ProbeRest()
{
    long long probeNanoseconds = 0;
    std::thread probe(
        [&probeNanoseconds]
        {
            const long long start = OwnRunNanoseconds();
            for (int wake = 0; wake < PROBE_WAKES; ++wake)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            probeNanoseconds = OwnRunNanoseconds() - start;
        });
    probe.join();
    return probeNanoseconds;
}
} // namespace

long VoluntarySwitchesOfThread(const std::string& name)
{
    const std::optional<std::filesystem::path> task = TaskOfThread(name);
    return task ? SwitchesIn(*task / "status") : -1;
}

bool ThreadNamedRuns(const std::string& start)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        if (FirstLine(task.path() / "comm").rfind(start, 0) == 0)
            return true;
    }
    return false;
}

long VoluntarySwitchesOfTask(pid_t tid)
{
    return SwitchesIn("/proc/self/task/" + std::to_string(tid) + "/status");
}

bool IdleThreadStaysAsleep(const std::string& name)
{
    for (int rest = 0; rest < RESTS_TO_SETTLE; ++rest)
    {
        const std::optional<ThreadActivity> before = ActivityOfThread(name);
        if (!before)
            return false;
        const long long probeNanoseconds = ProbeRest();
        const std::optional<ThreadActivity> after = ActivityOfThread(name);
        if (!after || after->runNanoseconds - before->runNanoseconds >= probeNanoseconds)
            return false;
        if (after->voluntarySwitches == before->voluntarySwitches)
            return true;
    }
    return false;
}
