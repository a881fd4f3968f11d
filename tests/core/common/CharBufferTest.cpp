#include "core/common/CharBuffer.h"

#include <gtest/gtest.h>

#include <string>

// The text is appended whole, and the capacity grows as a character at a time would make it grow:
// doubled, from what it was, until the text fits.
TEST(CharBuffer, AppendsTheCharactersAndDoublesTheCapacity)
{
    struct Case
    {
        const char* first;
        const char* second;
        uint32_t capacity;
    };
    const std::string thousand(1000, 'y');
    const Case cases[] = {
        {"", "", 1},           {"a", "", 1},      {"ab", "", 2},
        {"abc", "", 4},        {"abcd", "e", 8},  {"", "abcdefgh", 8},
        {"abcdefgh", "i", 16}, {"Тест", "1", 16}, {"x", thousand.c_str(), 1024},
    };
    for (const Case& c : cases)
    {
        MiniVector<char> buffer;
        AppendStringToCharBuffer(buffer, c.first);
        AppendStringToCharBuffer(buffer, c.second);
        EXPECT_EQ(std::string(buffer.data, buffer.count), std::string(c.first) + c.second) << c.first;
        EXPECT_EQ(buffer.capacity, c.capacity) << c.first;

        MiniVector<char> oneByOne;
        for (const char* text : {c.first, c.second})
            for (const char* ch = text; *ch; ++ch)
                oneByOne.push_back(*ch);
        EXPECT_EQ(buffer.capacity, oneByOne.capacity) << c.first;
    }
}
