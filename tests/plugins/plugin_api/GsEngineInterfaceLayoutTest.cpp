/*
 * Checks that GsEngineInterface is a standard-layout table of six pointer-sized slots, with
 * GS_PluginSlots first and the viewport draw and overlay hooks in slots four and five.
 */
#include "plugins/plugin_api/GsEngineInterface.h"

#include "tests/plugins/plugin_api/LayoutCases.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

TEST(GsEngineInterfaceLayout, ViewportHooksAreSlotsFourAndFive)
{
    EXPECT_EQ(offsetof(GsEngineInterface, GS_PluginSlots), 0u);
    EXPECT_EQ(offsetof(GsEngineInterface, GS_OnViewportDraw), 4 * kSlotSize);
    EXPECT_EQ(offsetof(GsEngineInterface, GS_OnViewportOverlay), 5 * kSlotSize);
    EXPECT_EQ(sizeof(GsEngineInterface), 6 * kSlotSize);
    EXPECT_TRUE(std::is_standard_layout_v<GsEngineInterface>);
}

} // namespace
