/*
 * Converts between single Windows-1251 bytes, Unicode code points and UTF-8. Bytes below 0x80 map
 * to themselves, 0x80 to 0xBF go through a 64-entry table, and 0xC0 to 0xFF map linearly onto
 * U+0410 to U+044F. The reverse direction decodes UTF-8 one sequence at a time and maps each code
 * point back by range check or by searching the same table.
 */
#include "core/common/Windows1251.h"

namespace
{
// 0x80 to 0xBF; from 0xC0 on the letters run in alphabet order from U+0410.
constexpr char16_t UPPER_HALF[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
} // namespace

char32_t QTE_Win1251ToUnicode(unsigned char c)
{
    if (c < 0x80)
        return c;
    if (c < 0xC0)
        return UPPER_HALF[c - 0x80];
    // For example, 0xC1 gives U+0411.
    return 0x0410 + (c - 0xC0);
}

size_t QTE_Win1251CharToUtf8(unsigned char c, char* out)
{
    char32_t code = QTE_Win1251ToUnicode(c);
    if (code < 0x80)
    {
        out[0] = static_cast<char>(code);
        return 1;
    }
    // Every code reached here is at most U+FFFD, so three bytes always suffice; U+0410, for
    // instance, becomes 0xD0 0x90.
    if (code < 0x800)
    {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

namespace
{
unsigned char UnicodeToWin1251(char32_t code)
{
    if (code < 0x80)
        return static_cast<unsigned char>(code);
    // The linear letter range is tested before the table search, which covers everything else at
    // or above 0x80.
    if (code >= 0x0410 && code <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (code - 0x0410));
    for (int i = 0; i < 64; ++i)
    {
        // The 0xFFFD check makes a decoded U+FFFD fall through to '?' instead of mapping back to
        // 0x98.
        if (UPPER_HALF[i] == code && code != 0xFFFD)
            return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

// The code point of the well-formed UTF-8 sequence at the start of text and its length; length 0 when
// the bytes there form none (stray continuation, overlong form, surrogate, cut-off sequence).
size_t DecodeUtf8(std::string_view text, char32_t* code)
{
    // Reads text[0] unchecked, so text must not be empty; the only caller ensures this through its
    // loop condition.
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
    {
        *code = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms, and leads
    // from 0xF5 up would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    }
    else
        return 0;
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800, so it
    // returns 0.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}
} // namespace

std::string QTE_Utf8ToWin1251(std::string_view text)
{
    std::string out;
    // Each input sequence yields one output byte, so the output is never longer than the input.
    out.reserve(text.size());
    while (!text.empty())
    {
        char32_t code = 0;
        size_t length = DecodeUtf8(text, &code);
        // An undecodable byte is copied unchanged and decoding resumes at the very next byte.
        if (length == 0)
        {
            out.push_back(text[0]);
            text.remove_prefix(1);
            continue;
        }
        out.push_back(static_cast<char>(UnicodeToWin1251(code)));
        text.remove_prefix(length);
    }
    return out;
}
