#pragma once

#include <cstdint>

// The progress of one operation as the progress window counts it. The position sums the magnitudes of
// every step over 64 bits, so reporters may pass any int (INT_MIN included) as often as they like.
struct QTE_ProgressState
{
    int64_t position = 0;
    int32_t total = 0;
    float lastShown = 0.0f;
};

// A new operation over that total.
void QTE_ProgressRestart(QTE_ProgressState& state, int32_t total);
// Adds |n| to the position.
void QTE_ProgressAdvance(QTE_ProgressState& state, int32_t n);
// True when the progress has moved more than ten percentage points since it was last shown; it is then
// taken as shown. A total of 0 never moves.
bool QTE_ProgressRefreshDue(QTE_ProgressState& state);
// The position as a 32-bit count for the bar and its label: at most INT32_MAX.
int32_t QTE_ProgressShownPosition(const QTE_ProgressState& state);
