#include "core/common/Windows1251.h"

#include <gtest/gtest.h>

TEST(Windows1251, Utf8TextBecomesCodePageBytes)
{
    struct Case
    {
        const char* utf8;
        const char* expected;
    };
    for (const Case& c : {
             Case{"plain ASCII ^1%", "plain ASCII ^1%"},
             Case{"Привет, Ёж", "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6"},
             Case{"№ € «»", "\xB9 \x88 \xAB\xBB"},
             // No such character in the code page.
             Case{"日本", "??"},
             Case{"\U0001F600", "?"},
             // Already Windows-1251 (not valid UTF-8): kept byte for byte.
             Case{"\xCF\xF0\xE8", "\xCF\xF0\xE8"},
             // A cut-off sequence at the end and an overlong form keep their bytes.
             Case{"A\xD0", "A\xD0"},
             Case{"\xC0\xAF", "\xC0\xAF"},
         })
        EXPECT_EQ(QTE_Utf8ToWin1251(c.utf8), c.expected) << c.utf8;
}

TEST(Windows1251, EveryAssignedByteSurvivesTheRoundTrip)
{
    for (int byte = 0; byte < 256; ++byte)
    {
        if (byte == 0x98)
            continue;
        char utf8[4] = {};
        size_t length = QTE_Win1251CharToUtf8(static_cast<unsigned char>(byte), utf8);
        EXPECT_EQ(QTE_Utf8ToWin1251(std::string_view(utf8, length)), std::string(1, static_cast<char>(byte)))
            << byte;
    }
}
