/*
 * Checks the two redraw rules: a viewport is drawn only when it has a size and at least one
 * reason, and the heart beat redraws only an active, shown child that is not being destroyed,
 * minimized, dragged by a splitter or held by a script run.
 */
#include "views/RedrawDecision.h"

#include <gtest/gtest.h>

namespace
{
TEST(RedrawDecision, AViewportIsDrawnForAnyReasonOnlyWhenItHasASize)
{
    // Every combination of the five inputs against the rule written out by hand.
    for (int bits = 0; bits < 32; ++bits)
    {
        // Bit 0 is the sized field and bits 1 to 4 are the four reasons, masked by 0x1e: bits = 3
        // gives sized with one reason, so a redraw; bits = 30 gives every reason but no size, so
        // none.
        const QTE_ViewportRedrawState state{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0,
                                            (bits & 8) != 0, (bits & 16) != 0};
        SCOPED_TRACE(bits);
        const bool anyReason = (bits & 0x1e) != 0;
        EXPECT_EQ(QTE_ViewportNeedsRedraw(state), state.sized && anyReason);
    }
}

TEST(RedrawDecision, TheHeartBeatDrawsOnlyTheShownWholeActiveChildLeftAlone)
{
    struct Case
    {
        const char* name;
        QTE_HeartBeatWindowState window;
        bool mayRedraw;
    };
    // Each case after the first flips one field of the first, showing each condition alone blocks
    // the redraw.
    const Case cases[] = {
        {"active and shown", {true, false, true, false, false, false}, true},
        {"not the active child", {false, false, true, false, false, false}, false},
        {"being destroyed", {true, true, true, false, false, false}, false},
        {"hidden", {true, false, false, false, false, false}, false},
        {"minimized", {true, false, true, true, false, false}, false},
        {"splitter dragged", {true, false, true, false, true, false}, false},
        {"redraws held by a script run", {true, false, true, false, false, true}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QTE_HeartBeatMayRedraw(c.window), c.mayRedraw);
    }
}
} // namespace
