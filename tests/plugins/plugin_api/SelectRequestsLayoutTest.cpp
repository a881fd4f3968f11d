/*
 * Fixes the layout of the two selection requests a plug-in fills for the host's list dialogs. It
 * uses the same FieldCase rows and ExpectFields check as the other layout tests, plus size,
 * standard-layout and trivially-copyable checks.
 */
#include "plugins/plugin_api/SelectRequests.h"

#include "tests/plugins/plugin_api/LayoutCases.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

using List = qte_select_list_request_s;
using Categorized = qte_select_categorized_request_s;

TEST(SelectRequestsLayout, ListRequestPointersAreEightBytes)
{
    // nameCount ends at 12, so four padding bytes put initialNames on its 8-byte boundary at 16.
    // The same happens after initialCount, which moves caption to 32. Then 48 + 160 = 208 needs no
    // tail padding.
    const FieldCase fields[] = {
        {"names", offsetof(List, names), sizeof(List::names), 0, 8},
        {"nameCount", offsetof(List, nameCount), sizeof(List::nameCount), 8, 4},
        {"initialNames", offsetof(List, initialNames), sizeof(List::initialNames), 16, 8},
        {"initialCount", offsetof(List, initialCount), sizeof(List::initialCount), 24, 4},
        {"caption", offsetof(List, caption), sizeof(List::caption), 32, 8},
        {"prompt", offsetof(List, prompt), sizeof(List::prompt), 40, 8},
        {"filter", offsetof(List, filter), sizeof(List::filter), 48, 160},
    };
    ExpectFields(fields);
    EXPECT_EQ(sizeof(List), 208u);
    EXPECT_TRUE(std::is_standard_layout_v<List>);
    EXPECT_TRUE(std::is_trivially_copyable_v<List>);
}

TEST(SelectRequestsLayout, ListNamesAre256Bytes)
{
    EXPECT_EQ(sizeof(qte_list_name_t), 256u);
    // Stepping through a host-allocated array moves by whole names.
    qte_list_name_t names[2];
    EXPECT_EQ(reinterpret_cast<char*>(&names[1]) - reinterpret_cast<char*>(&names[0]), 256);
}

TEST(SelectRequestsLayout, CategorizedRequestTextsFollowAnEightBytePointer)
{
    // The texts here are inline arrays, not pointers: 8 + 256 = 264, 264 + 256 = 520, 520 + 4 =
    // 524, and 524 + 160 = 684, which rounds up to 688 for the leading pointer's 8-byte alignment.
    const FieldCase fields[] = {
        {"config", offsetof(Categorized, config), sizeof(Categorized::config), 0, 8},
        {"caption", offsetof(Categorized, caption), sizeof(Categorized::caption), 8, 256},
        {"prompt", offsetof(Categorized, prompt), sizeof(Categorized::prompt), 264, 256},
        {"folders", offsetof(Categorized, folders), sizeof(Categorized::folders), 520, 4},
        {"filter", offsetof(Categorized, filter), sizeof(Categorized::filter), 524, 160},
    };
    ExpectFields(fields);
    EXPECT_EQ(sizeof(Categorized), 688u);
    EXPECT_TRUE(std::is_standard_layout_v<Categorized>);
    EXPECT_TRUE(std::is_trivially_copyable_v<Categorized>);
}

} // namespace
