/*
 * Checks that QTE_SnapToGridStep turns a float into a whole multiple of the step, with exact
 * halves going toward zero: on step 32, 16 gives 0, 17 gives 32 and -48 gives -32.
 */
#include "core/GridSnap.h"

#include <gtest/gtest.h>

#include <utility>

TEST(GridSnap, SnapsWholeValuesWithHalvesTowardZero)
{
    const std::pair<float, int> cases[] = {{16, 0},  {17, 32}, {-17, -32}, {47.9f, 32},  {48, 32},
                                           {49, 64}, {0, 0},   {-0.5f, 0}, {31.99f, 32}, {-48, -32}};
    for (const auto& [value, snapped] : cases)
        EXPECT_EQ(QTE_SnapToGridStep(value, 32), snapped) << value;
    EXPECT_EQ(QTE_SnapToGridStep(5.0f, 5), 5);
    EXPECT_EQ(QTE_SnapToGridStep(-12.4f, 5), -10);
    EXPECT_EQ(QTE_SnapToGridStep(7.9f, 0), 7) << "no step: only the fraction goes";
}

TEST(GridSnap, ZeroStaysZeroOnTheFinestGrid)
{
    // On step 1 only the fraction is dropped, so 0.9 and -0.9 both give 0.
    const std::pair<float, int> cases[] = {{0, 0}, {0.9f, 0}, {-0.9f, 0}, {1, 1}, {-1, -1}, {7.5f, 7}};
    for (const auto& [value, snapped] : cases)
        EXPECT_EQ(QTE_SnapToGridStep(value, 1), snapped) << value;
}
