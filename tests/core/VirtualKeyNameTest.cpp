#include "core/VirtualKeyName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(VirtualKeyName, NamesEveryKindOfCode)
{
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {8, "BackSpace"},
        {12, "5(Num-off)"},
        {16, "Shift"},
        {32, "Пробел"},
        {37, "СтрелкаВлево"},
        {40, "СтрелкаВниз"},
        {48, "0"},
        {65, "A"},
        {96, "Insert(Num)"},
        {97, "1(Num)"},
        {103, "7(Num)"},
        {105, "9(Num)"},
        {106, "*(Num)"},
        {111, "/(Num)"},
        {112, "F1"},
        {116, "F5"},
        {120, "F9"},
        // F10 to F12 fall outside the function-key range and name their characters.
        {121, "y"},
        {122, "z"},
        {123, "{"},
        {192, "~"},
        {220, "\\"},
        {222, "'"},
        {0, ""},
        // Above 127 the character is the Windows-1251 one, in UTF-8.
        {168, "Ё"},
        {200, "И"},
        {255, "я"},
        // Only the low byte counts.
        {0x141, "A"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(std::string(VirtualKeyName(code)), name) << code;
}
