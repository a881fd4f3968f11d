/*
 * Checks that QTE_BoundedCopy copies text into a buffer of the given capacity. It cuts only
 * between whole UTF-8 sequences, always writes a terminator when there is room, returns whether
 * the whole text fitted, and never writes at or past the capacity. The '#' fill shows any stray
 * write.
 */
#include "core/common/BoundedCopy.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(BoundedCopy, CutsAtWholeUtf8SequencesAndAlwaysTerminates)
{
    struct Case
    {
        const char* text;
        size_t capacity;
        const char* expected;
        bool fits;
    };
    // "ёж" is four bytes. A capacity of 4 leaves three for text, so ж would be split and the cut
    // falls after ё. € takes three bytes, so "a€" in 4 keeps only "a".
    const Case cases[] = {
        {"abc", 4, "abc", true}, {"abcd", 4, "abc", false}, {"", 1, "", true},
        {"ёж", 5, "ёж", true},   {"ёж", 4, "ё", false},     {"ёж", 2, "", false},
        {"a€", 4, "a", false},   {"a€b", 5, "a€", false},   {"abc", 1, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.capacity));
        char buffer[16];
        memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(QTE_BoundedCopy(buffer, c.capacity, c.text), c.fits);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.capacity], '#');
    }
    char untouched = '#';
    // A capacity of zero writes nothing, not even a terminator, and reports false.
    EXPECT_FALSE(QTE_BoundedCopy(&untouched, 0, "a"));
    EXPECT_EQ(untouched, '#');
}
