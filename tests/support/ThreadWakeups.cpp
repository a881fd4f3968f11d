#include "tests/support/ThreadWakeups.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
constexpr long WAKES_OF_A_SLEEPING_THREAD = 5;
constexpr std::chrono::milliseconds OBSERVATION(100);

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
} // namespace

long VoluntarySwitchesOfThread(const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        if (FirstLine(task.path() / "comm") == name)
            return SwitchesIn(task.path() / "status");
    }
    return -1;
}

bool IdleThreadStaysAsleep(const std::string& name)
{
    const long before = VoluntarySwitchesOfThread(name);
    if (before < 0)
        return false;
    std::this_thread::sleep_for(OBSERVATION);
    const long after = VoluntarySwitchesOfThread(name);
    return after >= 0 && after - before < WAKES_OF_A_SLEEPING_THREAD;
}
