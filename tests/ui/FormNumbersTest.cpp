/*
 * Tests the form helpers that turn text into numbers and back. Whole-number parsing must take the
 * whole text and leaves the output untouched on failure. Decimals keep their leading number,
 * truncated and clamped to 32 bits, and control text reads the way atol does within 32 bits. Float
 * text is the shortest that reads back, without a comma under any locale, and field copies are cut
 * at a whole UTF-8 character.
 */
#include "ui/FormNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace
{
TEST(FormNumbers, WholeNumbersAreTheWholeTextOrNothing)
{
    struct Case
    {
        const char* text;
        bool ok;
        int32_t value;
    };
    // 2147483648 is one past the int32 maximum and fails rather than wrapping, while 2147483647
    // still parses.
    for (const Case& c : {Case{"32", true, 32}, Case{"-7", true, -7}, Case{"+5", true, 5},
                          Case{"", false, 99}, Case{"12ab", false, 99}, Case{"1.5", false, 99},
                          Case{"2147483648", false, 99}, Case{"2147483647", true, 2147483647}})
    {
        // The sentinel 99 shows that a failed parse leaves the value as it was.
        int32_t value = 99;
        EXPECT_EQ(QTE_StrictWholeNumber(QString::fromUtf8(c.text), &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(FormNumbers, DecimalsTakeTheLeadingNumberTruncatedWithin32Bits)
{
    struct Case
    {
        const char* text;
        int32_t value;
    };
    // Values are truncated toward zero, so -7.9 gives -7. Leading spaces are skipped, out-of-range
    // values clamp to the int32 limits, and nan gives 0.
    for (const Case& c : {Case{"12ab", 12}, Case{"", 0}, Case{"abc", 0}, Case{" 7.9", 7}, Case{"-7.9", -7},
                          Case{"1e30", 2147483647}, Case{"-1e30", -2147483647 - 1}, Case{"nan", 0}})
        EXPECT_EQ(QTE_TruncatedNumber(c.text), c.value) << c.text;
}

TEST(FormNumbers, ControlTextsReadAsAtolDoesWithin32Bits)
{
    struct Case
    {
        const char* text;
        int32_t value;
    };
    for (const Case& c : {Case{"128", 128}, Case{"  64px", 64}, Case{"-12", -12}, Case{"+7", 7}, Case{"1.9", 1},
                          Case{"", 0}, Case{"abc", 0}, Case{"99999999999", 2147483647},
                          Case{"-99999999999", -2147483647 - 1}})
        EXPECT_EQ(QTE_ControlTextToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(FormNumbers, FloatTextIsTheShortestThatReadsBackWhateverTheLocale)
{
    // The locale name is copied, because the next setlocale call may overwrite the returned
    // string. It is put back at the end for later tests.
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    // A comma as the decimal separator, where the system has such a locale.
    setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    for (float value : {97.5f, 1.5f, 2.3f, 0.1f, 10000.0f, 169.9f, -3.25f})
    {
        const QString text = QTE_FloatText(value);
        EXPECT_FALSE(text.contains(',')) << text.toStdString();
        // The check is exact equality: the text must read back to the very same float.
        EXPECT_EQ(text.toFloat(), value) << text.toStdString();
    }
    EXPECT_EQ(QTE_FloatText(97.5f), "97.5");
    EXPECT_EQ(QTE_FloatText(2.3f), "2.3");
    EXPECT_EQ(QTE_FloatText(10000.0f), "10000");
    setlocale(LC_NUMERIC, before.c_str());
}

TEST(FormNumbers, FieldTextsAreCutAtAWholeCharacter)
{
    // The buffer is filled with 'x' so that a missing terminator would show.
    char field[8];
    memset(field, 'x', sizeof(field));
    // Three two-byte letters and one more byte than fits.
    QTE_CopyFieldText(field, sizeof(field), QString::fromUtf8("ЖЖЖЖ"));
    // Eight bytes hold seven bytes of text plus the terminator. A fourth letter would end at byte
    // 8, so only three letters (six bytes) are kept.
    EXPECT_STREQ(field, "ЖЖЖ");
    QTE_CopyFieldText(field, sizeof(field), QString::fromUtf8("abc"));
    EXPECT_STREQ(field, "abc");
}
} // namespace
