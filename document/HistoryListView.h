#pragma once

#include <cstdint>

// The history list box and its status bar as the history fills them; the shell's main window fills
// the real ones, tests simple records.
class QTE_HistoryListView
{
public:
    virtual ~QTE_HistoryListView() = default;
    virtual void Clear() = 0;
    // Appends a line whose data value comes back to QTE_HistoryTracker::JumpTo when it is clicked.
    virtual void AddEntry(const char* text, int32_t data) = 0;
    virtual void SetStatusPanel(int panel, const char* text) = 0;
};
