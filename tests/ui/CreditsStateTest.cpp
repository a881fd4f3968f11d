/*
 * Tests the credits state machine by stepping QTE_AdvanceCredits one frame at a time. Phase 1
 * slides the entry in from x = 1000, phase 2 holds it while a float counter climbs to its limit,
 * and phase 3 slides it out before the next entry starts at phase 1. The tests also check the wrap
 * from the last entry to the first, what QTE_ResetCreditsState keeps, and how
 * QTE_AdvanceWalkerFrame wraps the walker's frame.
 */
#include "ui/CreditsState.h"

#include <gtest/gtest.h>

namespace
{
// Steps until the phase changes; the number of frames it took.
int FramesUntilPhaseChanges(QTE_CreditsState& state, int limit = 10000)
{
    const int phase = state.phase;
    int frames = 0;
    // The limit stops a phase that never changes from looping forever, and the result is then
    // `limit`.
    while (state.phase == phase && frames < limit)
    {
        QTE_AdvanceCredits(state);
        ++frames;
    }
    return frames;
}
} // namespace

TEST(CreditsState, EachPhaseTakesItsFramesThenTheNextEntrySlidesIn)
{
    QTE_CreditsState state;
    state.line = 4;
    // The reset keeps `line`, so the first slide-in shows entry 4.
    QTE_ResetCreditsState(state);

    struct Step
    {
        int frames;
        int phase;
        int x;
        int line;
    };
    // Sliding in by 5 from 1000 to 20, holding at 20, sliding out by 10 until past -500.
    const Step steps[] = {{196, 2, 20, 4}, {134, 3, 20, 4}, {53, 1, 1000, 5}, {196, 2, 20, 5}};
    // Slide in: (1000 - 20) / 5 = 196 frames. Hold: at 0.3 a frame the counter first passes 40
    // after 134 frames, since 133 × 0.3 = 39.9. Slide out: 20 - 10 × 53 = -510 is the first x past
    // -500.
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.frames);
        EXPECT_EQ(FramesUntilPhaseChanges(state), step.frames);
        EXPECT_EQ(state.phase, step.phase);
        EXPECT_EQ(state.x, step.x);
        EXPECT_EQ(state.line, step.line);
    }
}

TEST(CreditsState, HoldEndsOnceTheCounterPassesItsLimitAndTheNextLimitIsFortyAbove)
{
    QTE_CreditsState state;
    state.phase = 2;
    state.x = 20;
    float before = state.holdCounter;
    while (state.phase == 2)
    {
        // Keeps the counter from before the step that ended the hold, which must still be within
        // the limit.
        before = state.holdCounter;
        QTE_AdvanceCredits(state);
    }
    EXPECT_LE(before, 40.0f);
    EXPECT_GT(state.holdCounter, 40.0f);
    EXPECT_FLOAT_EQ(state.holdLimit, state.holdCounter + 40.0f);

    // Slides leave the counter alone, so the next hold counts on from it to the new limit.
    const float counter = state.holdCounter;
    FramesUntilPhaseChanges(state);
    FramesUntilPhaseChanges(state);
    EXPECT_EQ(state.holdCounter, counter);
    // The next hold climbs from `counter` to counter + 40, so it again takes 134 steps of 0.3.
    EXPECT_EQ(FramesUntilPhaseChanges(state), 134);
}

TEST(CreditsState, AfterTheTwelfthEntryTheFirstComesAgain)
{
    QTE_CreditsState state;
    state.line = CREDITS_ENTRY_COUNT - 1;
    state.phase = 3;
    // One step of 10 takes x to -505, past -500, so this single call ends the last entry's
    // slide-out.
    state.x = -495;
    QTE_AdvanceCredits(state);
    EXPECT_EQ(state.line, 0);
    EXPECT_EQ(state.phase, 1);
    EXPECT_EQ(state.x, 1000);
    for (const QTE_CreditsEntry& entry : CREDITS_ENTRIES)
    {
        EXPECT_GT(strlen(entry.heading), 0u);
        EXPECT_LT(strlen(entry.heading), 512u);
        EXPECT_GT(strlen(entry.content), 0u);
        EXPECT_LT(strlen(entry.content), 512u);
    }
}

TEST(CreditsState, NewShowingRestartsFromTheRightWithTheEntryItLeftOffAt)
{
    QTE_CreditsState state;
    state.line = 7;
    state.phase = 3;
    state.x = -120;
    state.holdCounter = 93.0f;
    state.holdLimit = 133.0f;
    QTE_ResetCreditsState(state);
    EXPECT_EQ(state.line, 7);
    EXPECT_EQ(state.phase, 1);
    EXPECT_EQ(state.x, 1000);
    // The reset zeroes the counter and puts the limit back at 40, but keeps `line` and restarts
    // the slide at x = 1000.
    EXPECT_EQ(state.holdCounter, 0.0f);
    EXPECT_EQ(state.holdLimit, 40.0f);
}

TEST(CreditsState, WalkerFrameWrapsToTheFirstAtTheFrameCount)
{
    for (int32_t count : {1, 3, 8})
    {
        SCOPED_TRACE(count);
        float frame = 0.0f;
        bool wrapped = false;
        for (int step = 0; step < 20 * count; ++step)
        {
            const int32_t shown = QTE_AdvanceWalkerFrame(frame, count);
            EXPECT_GE(shown, 0);
            EXPECT_LT(shown, count);
            EXPECT_LE(frame, float(count));
            // A wrap shows as the float set back to exactly 0.
            wrapped = wrapped || frame == 0.0f;
            // The frame numbered by the integer part; the count itself shows the first.
            EXPECT_EQ(shown, int32_t(frame) < count ? int32_t(frame) : 0);
        }
        EXPECT_TRUE(wrapped);
    }
    // No frames: nothing beyond the first is ever named.
    float frame = 0.0f;
    // With no frames the call returns 0 and leaves the float unchanged.
    EXPECT_EQ(QTE_AdvanceWalkerFrame(frame, 0), 0);
    EXPECT_EQ(frame, 0.0f);
}
