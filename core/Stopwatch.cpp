#include "core/Stopwatch.h"

#include <ctime>

namespace
{
// The monotonic clock counts nanoseconds: its frequency is fixed.
constexpr int64_t COUNTER_FREQUENCY = 1000000000;
int64_t g_counterFrequency = COUNTER_FREQUENCY;

int64_t ReadCounter()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * COUNTER_FREQUENCY + now.tv_nsec;
}
} // namespace

void QTE_InitStopwatch()
{
    // CLOCK_MONOTONIC always counts in nanoseconds.
    g_counterFrequency = COUNTER_FREQUENCY;
}

int64_t QTE_GetTimeMs()
{
    // Split to avoid overflowing counter * 1000.
    int64_t counter = ReadCounter();
    return (counter / g_counterFrequency) * 1000 + (counter % g_counterFrequency) * 1000 / g_counterFrequency;
}

void QTE_Stopwatch::Start()
{
    m_iStartTime = QTE_GetTimeMs();
}

int64_t QTE_Stopwatch::Elapsed() const
{
    return QTE_GetTimeMs() - m_iStartTime;
}
