#include "core/common/BoundedCopy.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct CopyCase
{
    const char* name;
    std::string text;
    size_t fieldSize;
    std::string expected;
    bool whole;
};
} // namespace

TEST(BoundedCopy, CutsBeforeSplitSequenceAndAlwaysTerminates)
{
    const std::vector<CopyCase> cases = {
        {"fits", "abc", 8, "abc", true},
        {"exactly fills the field", "abcdefg", 8, "abcdefg", true},
        {"ascii cut at the field", "abcdefgh", 8, "abcdefg", false},
        {"two-byte letter split", "abcdefя", 8, "abcdef", false},
        {"two-byte letter whole at the end", "abcdeя!", 8, "abcdeя", false},
        {"three-byte sign split after one byte", "abcdef€", 8, "abcdef", false},
        {"three-byte sign split after two bytes", "abcde€", 8, "abcde", false},
        {"four-byte sign split", "abcd\xF0\x9F\x98\x80", 8, "abcd", false},
        {"Windows-1251 bytes cut at the field", "\xcf\xf0\xe8\xe2\xe5\xf2\xee\xf0", 5, "\xcf\xf0\xe8\xe2",
         false},
        {"field of one byte", "abc", 1, "", false},
        {"empty text", "", 4, "", true},
    };
    for (const CopyCase& c : cases)
    {
        std::vector<char> field(c.fieldSize + 4, '#');
        bool whole = QTE_CopyBounded(field.data(), c.fieldSize, c.text.c_str());
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(std::string(field.data()), c.expected) << c.name;
        // Nothing past the field is touched.
        EXPECT_EQ(std::string(field.data() + c.fieldSize, 4), "####") << c.name;
    }
}
