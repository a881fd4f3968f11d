/*
 * Tests the C-locale number text routines: QTE_FormatC, float parsing and scanning, the fixed
 * writer QTE_WriteFixedC, the bounded reader QTE_ReadNumberC, and QTE_AppendExactC. The reference
 * for writing is printf's "%f" through QTE_FormatC. For reading it is strtod_l and strtof_l under
 * a "C" locale made once with newlocale. Each routine is checked on hand-picked edge values and,
 * with fixed seeds, on a million random values or texts. SameNumber compares results bit for bit,
 * and NaNs by sign only.
 */
#include "core/common/CLocaleNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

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
    // A value outside float range ("1e39"), an infinity or a NaN is rejected like text that is no
    // number. On every failure the target keeps 99. Leading blanks and text after the number are
    // accepted.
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
    // At most the given count is read. Scanning stops at the first token that is not a number:
    // "1,5" gives 1 and stops at ",5". A value out of float range, an infinity or a NaN also stops
    // it, and slots past the stop keep 9.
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
    // The comma ends the second number at 2. The third %f then meets ",5", which is no number, so
    // two fields are filled and w[2] stays 9.
    EXPECT_EQ(QTE_ScanC("(1.5 2,5 3)", "(%f %f %f)", &w[0], &w[1], &w[2]), 2);
    EXPECT_EQ(w[0], 1.5f);
    EXPECT_EQ(w[1], 2.0f);
    EXPECT_EQ(w[2], 9.0f);
}

namespace
{
std::string PrintfFixed(double value)
{
    // printf needs one byte more than the longest fixed text for its terminator.
    char text[QTE_FIXED_C_MAX + 1];
    int length = QTE_FormatC(text, sizeof(text), "%f", value);
    return std::string(text, static_cast<size_t>(length));
}

std::string WrittenFixed(double value)
{
    // The string is built from the length QTE_WriteFixedC returns. The longest text, -DBL_MAX's,
    // fills all QTE_FIXED_C_MAX bytes.
    char text[QTE_FIXED_C_MAX];
    return std::string(text, QTE_WriteFixedC(text, value));
}

// Both NaN with the same sign, or the same bits.
template <typename T> bool SameNumber(T a, T b)
{
    // NaN payloads may differ, so NaNs match on sign alone. Other values compare by bytes, which
    // tells -0 from +0 where == would not.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return memcmp(&a, &b, sizeof(T)) == 0;
}

locale_t CLocaleForTest()
{
    // The locale is made on the first call and kept in a static, so strtod_l and strtof_l read
    // with a point whatever the process locale is.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// The reader against strtod_l and strtof_l on one text: the same value (bits) and the same end. The
// text must hold a terminator right after it, as the C library reads to there.
void ExpectReadAsTheCLibrary(const std::string& text)
{
    const char* first = text.c_str();
    const char* last = first + text.size();
    char* cEnd = nullptr;
    double cDouble = strtod_l(first, &cEnd, CLocaleForTest());
    double readDouble = 0;
    const char* end = QTE_ReadNumberC(first, last, &readDouble);
    // The reader must stop at the same character as the C library. It is given the whole text as
    // its range.
    ASSERT_EQ(end - first, cEnd - first) << '"' << text << '"';
    ASSERT_TRUE(SameNumber(readDouble, cDouble)) << '"' << text << "\" " << readDouble << " vs " << cDouble;

    // Floats are checked against strtof_l, not against a double narrowed to float, because
    // rounding twice can differ from rounding once.
    float cFloat = strtof_l(first, &cEnd, CLocaleForTest());
    float readFloat = 0;
    end = QTE_ReadNumberC(first, last, &readFloat);
    ASSERT_EQ(end - first, cEnd - first) << '"' << text << '"';
    ASSERT_TRUE(SameNumber(readFloat, cFloat)) << '"' << text << "\" " << readFloat << " vs " << cFloat;
}

double PowerOfTwo(int exponent)
{
    return std::ldexp(1.0, exponent);
}

// A double of random bits, or a float of random bits (what the map writers hand over): every exponent,
// subnormals, infinities and NaNs among them.
double RandomBitsValue(std::mt19937_64& random, bool asFloat)
{
    // 32 random bits are read as a float and then widened, so every float pattern can come up
    // exactly.
    if (asFloat)
        return std::bit_cast<float>(static_cast<uint32_t>(random()));
    return std::bit_cast<double>(random());
}
} // namespace

TEST(CLocaleNumbers, FixedTextIsWhatPrintfWritesOnEdgeValues)
{
    struct Case
    {
        double value;
        const char* text; // null: only compared with printf (long texts)
    };
    // Floats between 2^26 and 2^27 lie 8 apart, so 123456789.123456789 as a float is 123456792.
    // 0.0234375 is exactly 3/128, halfway between 0.023437 and 0.023438, and goes to the even 8.
    const Case cases[] = {
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {1e-7, "0.000000"},
        {-1e-7, "-0.000000"},
        // 5e-7 lies just below the half, as a double and as a float.
        {0.0000005, "0.000000"},
        {0.0000005f, "0.000000"},
        {0.00000049999999, "0.000000"},
        {-0.0000005, "-0.000000"},
        {123456789.123456789, "123456789.123457"},
        {static_cast<float>(123456789.123456789), "123456792.000000"},
        {3.4e38, "339999999999999996123846586046231871488.000000"},
        {static_cast<float>(3.4e38), "339999995214436424907732413799364296704.000000"},
        {FLT_MAX, "340282346638528859811704183484516925440.000000"},
        {-FLT_MAX, "-340282346638528859811704183484516925440.000000"},
        {DBL_MAX, nullptr},
        {-DBL_MAX, nullptr},
        {FLT_TRUE_MIN, "0.000000"},
        {-FLT_TRUE_MIN, "-0.000000"},
        {FLT_MIN, "0.000000"},
        {DBL_TRUE_MIN, "0.000000"},
        {-DBL_TRUE_MIN, "-0.000000"},
        {DBL_MIN, "0.000000"},
        {1e-310, "0.000000"},
        // Rounding up across a power of ten.
        {0.9999995, "1.000000"},
        {9.9999999, "10.000000"},
        {99999.9999999, "100000.000000"},
        {999999.99999951, "1000000.000000"},
        {-9.9999996, "-10.000000"},
        {static_cast<float>(9.9999999), "10.000000"},
        {static_cast<float>(0.9999999), "1.000000"},
        {static_cast<float>(999999.9999), "1000000.000000"},
        // Exact halves of the last decimal go to the even neighbour.
        {0.0078125, "0.007812"},
        {0.0234375, "0.023438"},
        {-0.0078125, "-0.007812"},
        {4096.0000005, "4096.000001"},
        {1.0 / 3, "0.333333"},
        {2.0 / 3, "0.666667"},
        {-4096.5, "-4096.500000"},
        {0.25f, "0.250000"},
        {static_cast<float>(0.1), "0.100000"},
        {static_cast<float>(-23.7), "-23.700001"},
        {1e16, "10000000000000000.000000"},
        {PowerOfTwo(53) + 1, nullptr},
        {PowerOfTwo(44), nullptr},
        {PowerOfTwo(44) + 0.5, nullptr},
        {PowerOfTwo(45) - 0.25, nullptr},
        {PowerOfTwo(-58), nullptr},
        {PowerOfTwo(-20) * 0.5, nullptr},
        {std::nextafter(0.0000005, 0.0), "0.000000"},
        {std::nextafter(0.0000005, 1.0), "0.000001"},
        {std::nextafter(1.0, 2.0), "1.000000"},
        {std::nextafter(PowerOfTwo(64), 0.0), nullptr},
        {PowerOfTwo(64), "18446744073709551616.000000"},
        {HUGE_VAL, "inf"},
        {-HUGE_VAL, "-inf"},
        {std::nan(""), "nan"},
        {-std::nan(""), "-nan"},
    };
    // Every value must match printf's text, match the given text where one exists, and stay within
    // QTE_FIXED_C_MAX.
    for (const Case& c : cases)
    {
        std::string written = WrittenFixed(c.value);
        EXPECT_EQ(written, PrintfFixed(c.value)) << std::hexfloat << c.value;
        if (c.text)
        {
            EXPECT_EQ(written, c.text) << std::hexfloat << c.value;
        }
        EXPECT_LE(written.size(), QTE_FIXED_C_MAX);
    }
    // The most negative double gives the longest text: a sign, 309 integer digits, the point and
    // six decimals. Its length is exactly the maximum.
    EXPECT_EQ(WrittenFixed(-DBL_MAX).size(), QTE_FIXED_C_MAX);

    std::string appended = "x=";
    // The text is appended after what the string already holds.
    QTE_AppendFixedC(appended, -2.5f);
    EXPECT_EQ(appended, "x=-2.500000");
}

// Seeded, so that a failure repeats: values of every exponent from random bits, floats (what the map
// writers hand over), map coordinates on fine grids, and values right next to a rounding boundary.
TEST(CLocaleNumbers, FixedTextIsWhatPrintfWritesOnAMillionRandomValues)
{
    // The fixed seed makes a failing value come back on every run.
    std::mt19937_64 random(52);
    std::uniform_int_distribution<int> grid(-65536 * 64, 65536 * 64);
    std::uniform_int_distribution<int64_t> millionths(-int64_t{1} << 40, int64_t{1} << 40);
    std::uniform_int_distribution<int> nudge(-3, 3);
    for (int i = 0; i < 1000000; ++i)
    {
        double value = 0;
        switch (i % 5)
        {
        case 0:
        case 1:
            value = RandomBitsValue(random, i % 5 == 1);
            break;
        case 2:
            // Multiples of 1/64 up to ±65536, formed in float.
            value = static_cast<float>(grid(random)) / 64;
            break;
        case 3:
            // A half-millionth away from a six-decimal value, moved by a few units in the last place.
            value = (static_cast<double>(millionths(random)) + 0.5) / 1e6;
            // The loop moves toward zero from n, one nextafter per step. For example, n = -2 takes
            // two steps down and n = 0 none.
            for (int n = nudge(random); n != 0; n += n < 0 ? 1 : -1)
                value = std::nextafter(value, n < 0 ? -HUGE_VAL : HUGE_VAL);
            break;
        default:
            // The same near-half values, rounded to float as a map writer would hand them over.
            value = static_cast<float>((static_cast<double>(millionths(random)) + 0.5) / 1e6);
            break;
        }
        ASSERT_EQ(WrittenFixed(value), PrintfFixed(value)) << i << ' ' << std::hexfloat << value;
    }
}

TEST(CLocaleNumbers, ReadingGivesWhatTheCLibraryGives)
{
    struct Case
    {
        const char* text;
        size_t end; // characters read, 0 when there is no number
        double value;
    };
    // An exponent or "0x" prefix without digits is not consumed. "1e" reads only "1" and "0x" only
    // "0", while "0x1p" reads the three characters "0x1".
    const Case cases[] = {
        {"1.5", 3, 1.5},
        {"+1.5", 4, 1.5},
        {"-1.5", 4, -1.5},
        {" \t\n\v\f\r+2", 8, 2},
        {"+-1", 0, 0},
        {"-+1", 0, 0},
        {"++1", 0, 0},
        {"--1", 0, 0},
        {"+", 0, 0},
        {"-", 0, 0},
        {"", 0, 0},
        {" ", 0, 0},
        {".", 0, 0},
        {"+.", 0, 0},
        {".5", 2, 0.5},
        {"-.5", 3, -0.5},
        {"5.", 2, 5},
        {"-0", 2, -0.0},
        {"1e5", 3, 1e5},
        {"1E-5", 4, 1e-5},
        {"+1e+5", 5, 1e5},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"1e-x", 1, 1},
        {"1,5", 1, 1},
        {"12abc", 2, 12},
        {"abc", 0, 0},
        {"e5", 0, 0},
        {"inf", 3, HUGE_VAL},
        {"-inf", 4, -HUGE_VAL},
        {"+INF", 4, HUGE_VAL},
        {"Infinity", 8, HUGE_VAL},
        {"infinit", 3, HUGE_VAL},
        {"nan", 3, 0},
        {"-nan", 4, 0},
        {"nan(123)", 8, 0},
        {"nan(12", 3, 0},
        {"NaN", 3, 0},
        {"0x10", 4, 16},
        {"0X1p4", 5, 16},
        {"-0x1.8p1", 8, -3},
        {"+0x.8", 5, 0.5},
        {"0x", 1, 0},
        {"0xg", 1, 0},
        {"0x.", 1, 0},
        {"0x.p1", 1, 0},
        {"0x-1", 1, 0},
        {"0x+1", 1, 0},
        {"0xinf", 1, 0},
        {"0x1p", 3, 1},
        {"1e400", 5, HUGE_VAL},
        {"-1e400", 6, -HUGE_VAL},
        {"1e-400", 6, 0},
        {"-1e-400", 7, -0.0},
        {"0x1p99999", 9, HUGE_VAL},
        {"1e-320", 6, 1e-320},
        {"4.9406564584124654e-324", 23, DBL_TRUE_MIN},
        {"2.4703282292062327e-324", 23, 0},
        {"2.4703282292062328e-324", 23, DBL_TRUE_MIN},
        {"1e39", 4, 1e39},
        {"1e-46", 5, 1e-46},
        {"1e-40", 5, 1e-40},
        {"3.4028235e38", 12, 3.4028235e38},
        {"3.40282357e38", 13, 3.40282357e38},
        {"0.1000000000000000055511151231257827021181583404541015625", 57, 0.1},
        {"00000000000000000000000000000000000000000000000001", 50, 1},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        ExpectReadAsTheCLibrary(text);
        double value = 99;
        const char* end = QTE_ReadNumberC(text.c_str(), text.c_str() + text.size(), &value);
        EXPECT_EQ(static_cast<size_t>(end - text.c_str()), c.end) << c.text;
        // When nothing is read, the target keeps 99. NaN results skip the value check, since
        // c.value holds 0 for them.
        if (c.end == 0)
        {
            EXPECT_EQ(value, 99) << c.text;
        }
        else if (!std::isnan(value))
        {
            EXPECT_TRUE(SameNumber(value, c.value)) << c.text;
        }
    }
    // The longest fixed text there is.
    ExpectReadAsTheCLibrary(PrintfFixed(-DBL_MAX));
}

TEST(CLocaleNumbers, ReadingStopsAtTheEndOfTheRangeGiven)
{
    const char* text = "12.75e2";
    struct Case
    {
        size_t length;
        size_t end;
        double value;
    };
    // The range limits the reader. A length of 5 sees "12.75", 3 sees "12." and gives 12, and 0
    // reads nothing and leaves 99.
    const Case cases[] = {{7, 7, 1275}, {5, 5, 12.75}, {3, 3, 12}, {2, 2, 12}, {0, 0, 99}};
    for (const Case& c : cases)
    {
        double value = 99;
        EXPECT_EQ(static_cast<size_t>(QTE_ReadNumberC(text, text + c.length, &value) - text), c.end)
            << c.length;
        EXPECT_EQ(value, c.value) << c.length;
    }
}

// The texts of the million values in the forms files hold them: printf's fixed and exponent forms,
// the shortest form, hexadecimal, with a leading plus or blanks and something after the number; and
// plain digits with or without a point, short and past what a double holds exactly, with what may
// follow them.
TEST(CLocaleNumbers, ReadingGivesWhatTheCLibraryGivesOnAMillionRandomTexts)
{
    std::mt19937_64 random(5252);
    // Each random value is written in one of these forms in turn, including forms with a sign,
    // leading blanks or a trailing ';'.
    const char* const formats[] = {"%f", "%.9e", "%.17g", "%g", "%a", "+%.3f", " \t%.6E;", "%.30f"};
    // 64 bytes beyond the longest "%f" text leave room for "%.30f" and the other forms.
    char text[QTE_FIXED_C_MAX + 64];
    for (int i = 0; i < 1000000; ++i)
    {
        double value = 0;
        switch (i % 4)
        {
        case 0:
        case 1:
            value = RandomBitsValue(random, i % 4 == 1);
            break;
        case 2:
            value = static_cast<double>(static_cast<int64_t>(random() % 2000000001) - 1000000000) / 65536;
            break;
        default:
        {
            // Up to 24 random digits with a point among them or none, a sign or none, and a tail.
            const char* const tails[] = {"", ")", "e", "e-3", ".", ".5", "x1", "1", ";"};
            std::string digits;
            // n starts between 0 and 23 and the loop runs n + 1 times, so there are 1 to 24
            // digits.
            for (int n = static_cast<int>(random() % 24); n >= 0; --n)
                digits += static_cast<char>('0' + random() % 10);
            // An index of digits.size() + 1 means no point is inserted. Any smaller index places
            // one, at the very start or end included.
            size_t point = random() % (digits.size() + 2);
            if (point <= digits.size())
                digits.insert(point, ".");
            const char* signs[] = {"", "", "-", "+"};
            ExpectReadAsTheCLibrary(signs[random() % 4] + digits + tails[random() % std::size(tails)]);
            continue;
        }
        }
        const char* format = formats[(i / 4) % std::size(formats)];
        int length = QTE_FormatC(text, sizeof(text), format, value);
        ASSERT_GT(length, 0);
        // A text longer than the buffer is cut to what was stored, short of the terminator.
        ExpectReadAsTheCLibrary(std::string(text, std::min(static_cast<size_t>(length), sizeof(text) - 1)));
    }
}

// A number keeps "%f"'s text where that text reads back as the same number; any other is written with
// the fewest digits that read back exactly, without an exponent.
TEST(CLocaleNumbers, ExactTextKeepsPrintfsTextWhereItIsExact)
{
    // 0.1's "%f" text, 0.100000, reads back as 0.1 and is kept. For 155.97265625, "%f" gives
    // 155.972656, which reads back as another number, so the shortest exact digits are written.
    // 1e-7 would print as 0.000000 and becomes "0.0000001".
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.000000"},
        {-6, "-6.000000"},
        {1568, "1568.000000"},
        {140.125, "140.125000"},
        {0.1, "0.100000"},
        {-1311.9999999999998, "-1311.9999999999998"},
        {155.97265625, "155.97265625"},
        {1e-7, "0.0000001"},
        {double(0.1f), "0.10000000149011612"},
        {-0.0, "-0.000000"},
    };
    for (const auto& c : cases)
    {
        std::string text;
        QTE_AppendExactC(text, c.value);
        EXPECT_EQ(text, c.text) << c.text;
        double back = 0;
        QTE_ReadNumberC(text.data(), text.data() + text.size(), &back);
        // Each text must read back as exactly the value it came from.
        EXPECT_EQ(back, c.value) << c.text;
    }
}
