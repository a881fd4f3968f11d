#include "document/SelectableObject.h"

#include <gtest/gtest.h>

TEST(SelectableObject, NewObjectHasNoBoundsAtTheOrigin)
{
    QTE_SelectableObject object;
    EXPECT_EQ(object.m_Bounds.dims, 0);
    EXPECT_EQ(object.m_Bounds.mins, Vector(0, 0, 0));
    EXPECT_EQ(object.m_Bounds.maxs, Vector(0, 0, 0));
}
