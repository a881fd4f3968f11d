/*
 * Checks that ReEngineInterface is a flat table of twenty function-pointer slots in a fixed order,
 * so the host and a render plug-in agree on which slot holds which call. Each row pairs a member's
 * measured offset with the slot index it must sit at, and ExpectSlots compares the two. The size
 * check then rules out padding and any member beyond the twentieth.
 */
#include "plugins/plugin_api/ReEngineInterface.h"

#include "tests/plugins/plugin_api/LayoutCases.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

const SlotCase kEngineSlots[] = {
    {"RE_Init", offsetof(ReEngineInterface, RE_Init), 0},
    {"RE_Shutdown", offsetof(ReEngineInterface, RE_Shutdown), 1},
    {"RE_LoadModel", offsetof(ReEngineInterface, RE_LoadModel), 2},
    {"RE_DrawEntity", offsetof(ReEngineInterface, RE_DrawEntity), 3},
    {"RE_GetSkyList", offsetof(ReEngineInterface, RE_GetSkyList), 4},
    {"RE_SetSky", offsetof(ReEngineInterface, RE_SetSky), 5},
    {"RE_DrawSky", offsetof(ReEngineInterface, RE_DrawSky), 6},
    {"RE_GetTextureFlags", offsetof(ReEngineInterface, RE_GetTextureFlags), 7},
    {"RE_SetGame", offsetof(ReEngineInterface, RE_SetGame), 8},
    {"RE_BeginFrame", offsetof(ReEngineInterface, RE_BeginFrame), 9},
    {"RE_GetModelKind", offsetof(ReEngineInterface, RE_GetModelKind), 10},
    {"RE_ListFiles", offsetof(ReEngineInterface, RE_ListFiles), 11},
    {"RE_ListModels", offsetof(ReEngineInterface, RE_ListModels), 12},
    {"RE_FreeList", offsetof(ReEngineInterface, RE_FreeList), 13},
    {"RE_GetSequences", offsetof(ReEngineInterface, RE_GetSequences), 14},
    {"RE_LoadWorld", offsetof(ReEngineInterface, RE_LoadWorld), 15},
    {"RE_FreeWorld", offsetof(ReEngineInterface, RE_FreeWorld), 16},
    {"RE_DrawWorld", offsetof(ReEngineInterface, RE_DrawWorld), 17},
    {"RE_LoadFile", offsetof(ReEngineInterface, RE_LoadFile), 18},
    {"RE_FreeFile", offsetof(ReEngineInterface, RE_FreeFile), 19},
};

TEST(ReEngineInterfaceLayout, TwentySlotsInOrder)
{
    // Asserted first, so a slot added to the header without a row here stops the test instead of
    // going unchecked.
    ASSERT_EQ(std::size(kEngineSlots), RE_ENGINE_SLOT_COUNT);
    ExpectSlots(kEngineSlots);
    EXPECT_EQ(sizeof(ReEngineInterface), 20 * kSlotSize);
    EXPECT_TRUE(std::is_standard_layout_v<ReEngineInterface>);
    // Being trivially copyable lets the whole table be filled or copied as raw bytes.
    EXPECT_TRUE(std::is_trivially_copyable_v<ReEngineInterface>);
}

} // namespace
