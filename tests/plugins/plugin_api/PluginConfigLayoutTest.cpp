/*
 * Checks the plug-in configuration records: an entry of two 8-byte fields, and a config whose
 * 260-byte file name is followed by a MiniVector of entry pointers at the next 8-byte boundary.
 */
#include "plugins/plugin_api/PluginConfig.h"

#include "tests/plugins/plugin_api/LayoutCases.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

using Entries = MiniVector<qte_plugin_cfg_entry_s*>;

TEST(PluginConfigLayout, EntryHoldsTwoPointers)
{
    // path and gameConfig are 8 bytes each, at 0 and 8, for 16 in all.
    const FieldCase fields[] = {
        {"path", offsetof(qte_plugin_cfg_entry_s, path), sizeof(qte_plugin_cfg_entry_s::path), 0, 8},
        {"gameConfig", offsetof(qte_plugin_cfg_entry_s, gameConfig),
         sizeof(qte_plugin_cfg_entry_s::gameConfig), 8, 8},
    };
    ExpectFields(fields);
    EXPECT_EQ(sizeof(qte_plugin_cfg_entry_s), 16u);
    EXPECT_TRUE(std::is_trivially_copyable_v<qte_plugin_cfg_entry_s>);
}

TEST(PluginConfigLayout, EntryListFollowsTheFileNameAlignedToEightBytes)
{
    // The list's own offset is added to each MiniVector member's offset to get that member's place
    // in the whole record.
    const size_t list = offsetof(qte_plugin_cfg_s, entries);
    // The 260-byte file name ends at 260, which rounds up to 264 for the list; count and capacity
    // take 4 bytes each, so data lands at 272.
    const FieldCase fields[] = {
        {"fileName", offsetof(qte_plugin_cfg_s, fileName), sizeof(qte_plugin_cfg_s::fileName), 0, 260},
        {"entries.count", list + offsetof(Entries, count), sizeof(Entries::count), 264, 4},
        {"entries.capacity", list + offsetof(Entries, capacity), sizeof(Entries::capacity), 268, 4},
        {"entries.data", list + offsetof(Entries, data), sizeof(Entries::data), 272, 8},
    };
    ExpectFields(fields);
    // data ends at 272 + 8 = 280, so there is no tail padding.
    EXPECT_EQ(sizeof(qte_plugin_cfg_s), 280u);
    EXPECT_TRUE(std::is_standard_layout_v<qte_plugin_cfg_s>);
}

} // namespace
