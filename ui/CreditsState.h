#pragma once

#include <cstdint>

// Where the credits scene's text animation stands. One record for the process: the entry being shown
// carries over from one showing of the about window to the next.
struct QTE_CreditsState
{
    int32_t line = 0;         // the credit entry shown; never reset by the window
    float holdLimit = 40.0f;  // the hold ends once holdCounter passes it
    float holdCounter = 0.0f; // grows during holds; a slide leaves it alone
    int32_t x = 1000;         // left edge of the text, in pixels
    int32_t phase = 1;        // 1 sliding in, 2 holding, 3 sliding out
};

extern QTE_CreditsState g_CreditsState;

constexpr int32_t CREDITS_ENTRY_COUNT = 12;

struct QTE_CreditsEntry
{
    const char* heading;
    const char* content;
};

extern const QTE_CreditsEntry CREDITS_ENTRIES[CREDITS_ENTRY_COUNT];

// A new showing: the text comes in again from the right with the entry it left off at.
void QTE_ResetCreditsState(QTE_CreditsState& state);
// One frame of the text: slide in, hold, slide out, then the next entry (the first after the last).
void QTE_AdvanceCredits(QTE_CreditsState& state);
// One frame of the walking figure: `frame` grows by 0.2 and goes back to 0 once it passes the count.
// Returns the frame to draw, within 0..frameCount - 1 (0 when the count is not above 0).
int32_t QTE_AdvanceWalkerFrame(float& frame, int32_t frameCount);
