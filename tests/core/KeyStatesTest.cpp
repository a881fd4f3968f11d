/*
 * Checks the key-state table: holding a left or right Shift, Control or Alt key makes its generic
 * code read as down until both sides are up. Clearing releases every key, and code 0 never reads
 * as down, even after it was set.
 */
#include "core/KeyStates.h"

#include <gtest/gtest.h>

TEST(KeyStates, SidedModifiersHoldTheirGenericCode)
{
    QTE_ClearKeyStates();
    QTE_SetKeyDown(VK_LSHIFT, true);
    QTE_SetKeyDown(VK_RSHIFT, true);
    EXPECT_TRUE(QTE_IsKeyDown(VK_SHIFT));
    QTE_SetKeyDown(VK_LSHIFT, false);
    EXPECT_TRUE(QTE_IsKeyDown(VK_SHIFT)) << "the right Shift is still down";
    QTE_SetKeyDown(VK_RSHIFT, false);
    EXPECT_FALSE(QTE_IsKeyDown(VK_SHIFT));

    QTE_SetKeyDown(VK_RCONTROL, true);
    QTE_SetKeyDown(VK_LMENU, true);
    EXPECT_TRUE(QTE_IsKeyDown(VK_CONTROL));
    EXPECT_TRUE(QTE_IsKeyDown(VK_MENU));
    // Only the right Control was pressed, so the generic code is down while the left-sided code
    // stays up.
    EXPECT_FALSE(QTE_IsKeyDown(VK_LCONTROL));
    EXPECT_FALSE(QTE_IsKeyDown(VK_SHIFT));
    QTE_ClearKeyStates();
}

TEST(KeyStates, ClearLetsEveryKeyGoAndCodeZeroIsNoKey)
{
    QTE_ClearKeyStates();
    for (int code = 0; code < 256; ++code)
        QTE_SetKeyDown(static_cast<uint8_t>(code), true);
    EXPECT_FALSE(QTE_IsKeyDown(0));
    EXPECT_TRUE(QTE_IsKeyDown(255));
    QTE_ClearKeyStates();
    for (int code = 0; code < 256; ++code)
        EXPECT_FALSE(QTE_IsKeyDown(static_cast<uint8_t>(code))) << code;
}
