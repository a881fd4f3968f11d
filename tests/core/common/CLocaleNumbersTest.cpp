#include "core/common/CLocaleNumbers.h"

#include <gtest/gtest.h>

TEST(CLocaleNumbers, FormatAndParseUseThePoint)
{
    char text[32];
    QTE_FormatC(text, sizeof(text), "%0.3f", 1.5);
    EXPECT_STREQ(text, "1.500");

    struct Case
    {
        const char* text;
        bool parsed;
        float value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5f},   {"  -2.25;", true, -2.25f}, {"7", true, 7.0f},
        {"abc", false, 99.0f}, {"", false, 99.0f},
    };
    for (const Case& c : cases)
    {
        float value = 99.0f;
        EXPECT_EQ(QTE_ParseFloatC(c.text, &value), c.parsed) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
    EXPECT_DOUBLE_EQ(QTE_AtofC("0.125"), 0.125);
}
