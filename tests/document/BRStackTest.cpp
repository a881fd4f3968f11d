/*
 * Checks that a fixed-capacity BRStack hands out slots until full, after which Push returns null
 * and Count stays put, even at capacity zero.
 */
#include "document/BRStack.h"

#include <gtest/gtest.h>

TEST(BRStack, PushPastTheCapacityYieldsNoSlot)
{
    BRStack<int*> stack(2);
    int a = 0, b = 0;
    *stack.Push() = &a;
    *stack.Push() = &b;
    EXPECT_EQ(stack.Push(), nullptr);
    EXPECT_EQ(stack.Count(), 2u);
    EXPECT_EQ(stack[0], &a);
    EXPECT_EQ(stack[1], &b);

    BRStack<int*> empty(0);
    EXPECT_EQ(empty.Push(), nullptr);
    EXPECT_EQ(empty.Count(), 0u);
}
