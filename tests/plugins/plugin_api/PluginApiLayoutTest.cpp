/*
 * Pins the host table PluginApi shared with plug-ins. Every slot must sit at its index times the
 * pointer size, including the ReHostInterface view nested from slot 26 and its GsHostInterface
 * view from slot 31. Both views must end exactly where the table ends, and a write through a view
 * must show up at the host's raw slot position.
 */
#include "plugins/plugin_api/PluginApi.h"

#include "tests/plugins/plugin_api/LayoutCases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace
{

// Every slot of the host table with the position it must hold, nested view slots included.
const SlotCase kPluginApiSlots[] = {
    {"pApi_SelectDirectories", offsetof(PluginApi, pApi_SelectDirectories), 0},
    {"pApi_SelectFiles", offsetof(PluginApi, pApi_SelectFiles), 1},
    {"pApi_Free", offsetof(PluginApi, pApi_Free), 2},
    {"pApi_WriteConfig", offsetof(PluginApi, pApi_WriteConfig), 3},
    {"pApi_ReadConfig", offsetof(PluginApi, pApi_ReadConfig), 4},
    {"pApi_FreeConfig", offsetof(PluginApi, pApi_FreeConfig), 5},
    {"pApi_GetCurrentGameConfig", offsetof(PluginApi, pApi_GetCurrentGameConfig), 6},
    {"pApi_GetConfigStrings", offsetof(PluginApi, pApi_GetConfigStrings), 7},
    {"pApi_LoadImage", offsetof(PluginApi, pApi_LoadImage), 8},
    {"pApi_ImageCall2", offsetof(PluginApi, pApi_ImageCall2), 9},
    {"pApi_FreeImage", offsetof(PluginApi, pApi_FreeImage), 10},
    {"pApi_ImageCall3", offsetof(PluginApi, pApi_ImageCall3), 11},
    {"pApi_OpenFileDialog", offsetof(PluginApi, pApi_OpenFileDialog), 12},
    {"pApi_SaveFileDialog", offsetof(PluginApi, pApi_SaveFileDialog), 13},
    {"pApi_Print", offsetof(PluginApi, pApi_Print), 14},
    {"pApi_RegisterCvar", offsetof(PluginApi, pApi_RegisterCvar), 15},
    {"pApi_RegisterCommand", offsetof(PluginApi, pApi_RegisterCommand), 16},
    {"pApi_ProgressBegin", offsetof(PluginApi, pApi_ProgressBegin), 17},
    {"pApi_ProgressStep", offsetof(PluginApi, pApi_ProgressStep), 18},
    {"pApi_ProgressEnd", offsetof(PluginApi, pApi_ProgressEnd), 19},
    {"pApi_ReadFile", offsetof(PluginApi, pApi_ReadFile), 20},
    {"pApi_FreeFile", offsetof(PluginApi, pApi_FreeFile), 21},
    {"pApi_SelectFilesCategorized", offsetof(PluginApi, pApi_SelectFilesCategorized), 22},
    {"pApi_IsGameConfigEditing", offsetof(PluginApi, pApi_IsGameConfigEditing), 23},
    {"pApi_Unused", offsetof(PluginApi, pApi_Unused), 24},
    {"pApi_GetDocumentWads", offsetof(PluginApi, pApi_GetDocumentWads), 25},
    {"reHost_GetCamera", offsetof(PluginApi, reHost.reHost_GetCamera), 26},
    {"reHost_GetViewState", offsetof(PluginApi, reHost.reHost_GetViewState), 27},
    {"reHost_GetRenderMode", offsetof(PluginApi, reHost.reHost_GetRenderMode), 28},
    {"reHost_LoadTexture", offsetof(PluginApi, reHost.reHost_LoadTexture), 29},
    {"reHost_GetWorld", offsetof(PluginApi, reHost.reHost_GetWorld), 30},
    {"reHost_Print", offsetof(PluginApi, reHost.gsHost.reHost_Print), 31},
    {"reHost_DrawText", offsetof(PluginApi, reHost.gsHost.reHost_DrawText), 32},
    {"reHost_LoadSprite", offsetof(PluginApi, reHost.gsHost.reHost_LoadSprite), 33},
};

// A do-nothing function with the print slot's signature; only its address is compared.
void FakePrint(const char*, ...) {}

TEST(PluginApiLayout, EverySlotSitsAtItsIndexTimesThePointerSize)
{
    // The row count must match PLUGIN_API_SLOT_COUNT, so a slot added to the header without a row
    // here fails the test.
    ASSERT_EQ(std::size(kPluginApiSlots), PLUGIN_API_SLOT_COUNT);
    ExpectSlots(kPluginApiSlots);
    // The table is 34 slots, indices 0 to 33.
    EXPECT_EQ(sizeof(PluginApi), 34 * kSlotSize);
}

TEST(PluginApiLayout, ViewsStartAtSlots26And31)
{
    // reHost occupies slots 26 to 33, eight slots, and its gsHost holds the last three, 31 to 33.
    EXPECT_EQ(offsetof(PluginApi, reHost), 26 * kSlotSize);
    EXPECT_EQ(offsetof(PluginApi, reHost) + offsetof(ReHostInterface, gsHost), 31 * kSlotSize);
    EXPECT_EQ(sizeof(ReHostInterface), 8 * kSlotSize);
    EXPECT_EQ(sizeof(GsHostInterface), 3 * kSlotSize);

    // The views end where the table ends: nothing follows them.
    EXPECT_EQ(offsetof(PluginApi, reHost) + sizeof(ReHostInterface), sizeof(PluginApi));
    // gsHost is the last member of reHost and reHost the last of PluginApi, so neither view has
    // trailing slots beyond the table.
    EXPECT_EQ(offsetof(ReHostInterface, gsHost) + sizeof(GsHostInterface), sizeof(ReHostInterface));
}

TEST(PluginApiLayout, ViewSlotsAreSlotsOfTheOneTable)
{
    // Value-initialised so every slot starts null and only the slot written below is set.
    PluginApi api{};
    ReHostInterface* re = &api.reHost;
    GsHostInterface* gs = &re->gsHost;
    EXPECT_EQ(reinterpret_cast<char*>(re), reinterpret_cast<char*>(&api) + 26 * kSlotSize);
    EXPECT_EQ(reinterpret_cast<char*>(gs), reinterpret_cast<char*>(&api) + 31 * kSlotSize);

    // A plug-in that writes through its view of the table is read back by the host at slot 31.
    gs->reHost_Print = FakePrint;
    void (*slot31)(const char*, ...) = nullptr;
    // Reads the raw bytes at 31 × 8 instead of naming the member, the way a reader that only knows
    // slot positions sees the table.
    memcpy(&slot31, reinterpret_cast<const char*>(&api) + 31 * kSlotSize, sizeof(slot31));
    EXPECT_EQ(slot31, &FakePrint);
    EXPECT_EQ(re->gsHost.reHost_Print, api.reHost.gsHost.reHost_Print);
}

// Standard layout and trivial copying let the table be handed over by address and copied byte for
// byte.
TEST(PluginApiLayout, TablesArePlainRecords)
{
    EXPECT_TRUE(std::is_standard_layout_v<PluginApi>);
    EXPECT_TRUE(std::is_trivially_copyable_v<PluginApi>);
    EXPECT_TRUE(std::is_standard_layout_v<ReHostInterface>);
    EXPECT_TRUE(std::is_standard_layout_v<GsHostInterface>);
}

} // namespace
