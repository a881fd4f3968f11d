#pragma once

#include <cstdint>

// Reads the counter frequency once, early in start-up, before any time is taken.
void QTE_InitStopwatch();
// Milliseconds since an arbitrary origin, truncated toward zero.
int64_t QTE_GetTimeMs();

struct QTE_Stopwatch
{
    int64_t m_iStartTime = 0;

    void Start();
    int64_t Elapsed() const;
};
