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
        {"1.5", true, 1.5f}, {"  -2.25;", true, -2.25f}, {"7", true, 7.0f},      {"abc", false, 99.0f},
        {"", false, 99.0f},  {"1e39", false, 99.0f},     {"-inf", false, 99.0f}, {"nan", false, 99.0f},
    };
    for (const Case& c : cases)
    {
        float value = 99.0f;
        EXPECT_EQ(QTE_ParseFloatC(c.text, &value), c.parsed) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
    EXPECT_DOUBLE_EQ(QTE_AtofC("0.125"), 0.125);
}

TEST(CLocaleNumbers, ScanningStopsAtTheFirstTextThatIsNoNumber)
{
    struct Case
    {
        const char* text;
        int read;
        float a, b, c;
    };
    const Case cases[] = {
        {"1 2.5 -3", 3, 1, 2.5f, -3}, {"  4\t5", 2, 4, 5, 9},  {"6 x 7", 1, 6, 9, 9},
        {"1,5 2", 1, 1, 9, 9},        {"", 0, 9, 9, 9},        {"1 2 3 4", 3, 1, 2, 3},
        {"1 1e39 2", 1, 1, 9, 9},     {"nan 0 0", 0, 9, 9, 9}, {"3 4 -inf", 2, 3, 4, 9},
    };
    for (const Case& c : cases)
    {
        float values[3] = {9, 9, 9};
        EXPECT_EQ(QTE_ScanFloatsC(c.text, values, 3), c.read) << c.text;
        EXPECT_EQ(values[0], c.a) << c.text;
        EXPECT_EQ(values[1], c.b) << c.text;
        EXPECT_EQ(values[2], c.c) << c.text;
    }
}

TEST(CLocaleNumbers, ScanningWithAFormatFillsTheFieldsItReaches)
{
    float v[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(QTE_ScanC("[1 0.5 0 -8] 0.25", "[ %f %f %f %f] %f", &v[0], &v[1], &v[2], &v[3], &v[4]), 5);
    EXPECT_EQ(v[1], 0.5f);
    EXPECT_EQ(v[3], -8.0f);
    EXPECT_EQ(v[4], 0.25f);

    float w[3] = {9, 9, 9};
    EXPECT_EQ(QTE_ScanC("(1.5 2,5 3)", "(%f %f %f)", &w[0], &w[1], &w[2]), 2);
    EXPECT_EQ(w[0], 1.5f);
    EXPECT_EQ(w[1], 2.0f);
    EXPECT_EQ(w[2], 9.0f);
}
