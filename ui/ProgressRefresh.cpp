/*
 * Keeps one operation's progress for the progress window: a restart sets the total and clears the
 * position and last shown percentage, each advance adds a step's magnitude, and the refresh check
 * reports when the window should redraw.
 */
#include "ui/ProgressRefresh.h"

#include <algorithm>
#include <limits>

void QTE_ProgressRestart(QTE_ProgressState& state, int32_t total)
{
    state.position = 0;
    state.total = total;
    state.lastShown = 0.0f;
}

void QTE_ProgressAdvance(QTE_ProgressState& state, int32_t n)
{
    // Widened to 64 bits before negating, so n = INT_MIN gives 2147483648 instead of overflowing
    // an int.
    const int64_t magnitude = n < 0 ? -static_cast<int64_t>(n) : n;
    // Billions of INT_MIN steps would be needed to get near the limit; stop there all the same.
    state.position = magnitude > std::numeric_limits<int64_t>::max() - state.position
                         ? std::numeric_limits<int64_t>::max()
                         : state.position + magnitude;
}

bool QTE_ProgressRefreshDue(QTE_ProgressState& state)
{
    const float percentage =
        state.total != 0 ? static_cast<float>(static_cast<double>(state.position) / state.total * 100.0)
                         : 0.0f;
    // Example: total 200 at position 42 gives 21%; with lastShown 10 the gap is 11, so a refresh
    // is due. At position 40 (20%) the gap is exactly 10, and none is.
    if (percentage - state.lastShown <= 10.0f)
        return false;
    state.lastShown = percentage;
    return true;
}

int32_t QTE_ProgressShownPosition(const QTE_ProgressState& state)
{
    return static_cast<int32_t>(std::min<int64_t>(state.position, std::numeric_limits<int32_t>::max()));
}
