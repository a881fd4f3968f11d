/*
 * Checks that qte_file_filter_s is a trivially copyable 160-byte record with a fixed pattern and
 * description.
 */
#include "plugins/plugin_api/FileFilter.h"

#include "tests/plugins/plugin_api/LayoutCases.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

TEST(FileFilterLayout, KeepsTheSpecified160Bytes)
{
    // A 32-byte pattern at 0 and a 128-byte description at 32 fill the 160 bytes exactly.
    const FieldCase fields[] = {
        {"pattern", offsetof(qte_file_filter_s, pattern), sizeof(qte_file_filter_s::pattern), 0, 32},
        {"description", offsetof(qte_file_filter_s, description), sizeof(qte_file_filter_s::description), 32,
         128},
    };
    ExpectFields(fields);
    EXPECT_EQ(sizeof(qte_file_filter_s), 160u);
    EXPECT_TRUE(std::is_trivially_copyable_v<qte_file_filter_s>);
}

} // namespace
