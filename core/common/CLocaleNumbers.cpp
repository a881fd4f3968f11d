#include "core/common/CLocaleNumbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace
{
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// |value| times a million, rounded to the nearest integer with ties to even, from the bits of a finite
// double; false when that needs more than 64 bits of exact arithmetic (values past 2^44, the widest
// mantissas, products that round to 0 or 1 from far below), which the general conversion then takes.
bool ScaledByMillion(uint64_t bits, uint64_t* scaled)
{
    constexpr uint64_t FRACTION_BITS = (uint64_t{1} << 52) - 1;
    int biased = static_cast<int>(bits >> 52 & 0x7ff);
    uint64_t mantissa = bits & FRACTION_BITS;
    if (biased == 0x7ff)
        return false;
    int exponent = -1074;
    if (biased != 0)
    {
        mantissa |= uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    if (mantissa == 0)
    {
        *scaled = 0;
        return true;
    }
    int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    exponent += zeros;
    // A million is 15625 * 2^6.
    if (std::bit_width(mantissa) > 50)
        return false;
    uint64_t product = mantissa * 15625;
    int shift = exponent + 6;
    if (shift >= 0)
    {
        if (std::bit_width(product) + shift > 64)
            return false;
        *scaled = product << shift;
        return true;
    }
    shift = -shift;
    if (shift > 64)
    {
        *scaled = 0; // below a half
        return true;
    }
    if (shift == 64)
        return false;
    uint64_t whole = product >> shift;
    uint64_t rest = product & ((uint64_t{1} << shift) - 1);
    uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1)))
        ++whole;
    *scaled = whole;
    return true;
}

bool IsCBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// What map files mostly hold: digits with at most one point among them and no exponent, few enough
// that the digits as a whole number and the power of ten that divides them are exact in the type. The
// one rounding of the division then gives what the general reading gives. False, with nothing read,
// for any other text. Inline in both readers: a call would make the short path save registers again.
template <typename T>
inline bool ReadShortDecimal(const char* first, const char* last, T* value, const char** end)
{
    // Whole numbers below 2^24 and 2^53; the powers of ten up to there are exact as well.
    constexpr int MAX_DIGITS = std::is_same_v<T, float> ? 7 : 15;
    // Static: a table on the stack would be written afresh on every call.
    static constexpr T POWERS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = first;
    uint64_t digits = 0; // wraps on long texts, which are left to the general reading
    while (p < last && static_cast<unsigned>(*p - '0') < 10)
        digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    auto count = p - first;
    ptrdiff_t decimals = 0;
    if (p < last && *p == '.')
    {
        const char* fraction = ++p;
        while (p < last && static_cast<unsigned>(*p - '0') < 10)
            digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
        decimals = p - fraction;
        count += decimals;
    }
    // Too many digits, an exponent, a second point or the x of "0x": left to the general reading.
    if (count == 0 || count > MAX_DIGITS)
        return false;
    if (p < last && (*p == '.' || (*p | 0x20) == 'e' || (*p | 0x20) == 'x'))
        return false;
    // A whole number needs no division (by one, which would give the same).
    *value = decimals ? static_cast<T>(digits) / POWERS[decimals] : static_cast<T>(digits);
    *end = p;
    return true;
}

// What the C library gives for a number past the type's range (infinity or a zero with its sign): a
// rare case, left to it.
template <typename T> T OutOfRange(const char* first, const char* last)
{
    std::string text(first, last);
    if constexpr (std::is_same_v<T, float>)
        return strtof_l(text.c_str(), nullptr, CLocale());
    else
        return strtod_l(text.c_str(), nullptr, CLocale());
}

// Everything but a short decimal: blanks before the number, signs, exponents, hexadecimal, long
// texts. Out of line, so the short path saves no registers for it.
template <typename T>
[[gnu::noinline]] const char* ReadNumberInGeneral(const char* first, const char* last, T* value)
{
    const char* p = first;
    while (p < last && IsCBlank(*p))
        ++p;
    const char* number = p;
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    // The conversion below takes a minus sign of its own, which a number after a sign may not have.
    if (p == last || *p == '+' || *p == '-')
        return first;
    T read{};
    if (ReadShortDecimal(p, last, &read, &p))
    {
        *value = negative ? -read : read;
        return p;
    }
    std::from_chars_result result{nullptr, std::errc::invalid_argument};
    if (last - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x' && (IsHexDigit(p[2]) || p[2] == '.'))
        result = std::from_chars(p + 2, last, read, std::chars_format::hex);
    // "0x" without hexadecimal digits after it reads as the 0 before the x.
    if (result.ec == std::errc::invalid_argument)
        result = std::from_chars(p, last, read, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return first;
    if (result.ec == std::errc::result_out_of_range)
        read = OutOfRange<T>(number, result.ptr);
    else if (negative)
        read = -read;
    *value = read;
    return result.ptr;
}

template <typename T> const char* ReadNumber(const char* first, const char* last, T* value)
{
    // A short decimal right at the start, after at most one sign, reads the same here as in general.
    bool negative = first < last && *first == '-';
    const char* p = first + (first < last && (*first == '-' || *first == '+'));
    T read{};
    if (ReadShortDecimal(p, last, &read, &p))
    {
        *value = negative ? -read : read;
        return p;
    }
    return ReadNumberInGeneral(first, last, value);
}
} // namespace

char* QTE_WriteFixedC(char* out, double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    uint64_t scaled = 0;
    if (!ScaledByMillion(bits, &scaled))
        return std::to_chars(out, out + QTE_FIXED_C_MAX, value, std::chars_format::fixed, 6).ptr;
    if (bits >> 63)
        *out++ = '-';
    out = std::to_chars(out, out + 20, scaled / 1000000).ptr;
    *out = '.';
    auto fraction = static_cast<uint32_t>(scaled % 1000000);
    for (int i = 6; i > 0; --i)
    {
        out[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + 7;
}

void QTE_AppendFixedC(std::string& out, double value)
{
    char text[QTE_FIXED_C_MAX];
    out.append(text, static_cast<size_t>(QTE_WriteFixedC(text, value) - text));
}

void QTE_AppendFixedListC(std::string& out, std::initializer_list<double> values)
{
    const char* blank = "";
    for (double value : values)
    {
        out += blank;
        QTE_AppendFixedC(out, value);
        blank = " ";
    }
}

void QTE_AppendExactC(std::string& out, double value)
{
    char text[QTE_FIXED_C_MAX];
    char* end = QTE_WriteFixedC(text, value);
    double back = 0;
    if (!std::isfinite(value) || (ReadNumber(text, end, &back) == end && back == value))
    {
        out.append(text, static_cast<size_t>(end - text));
        return;
    }
    char exact[QTE_FIXED_C_MAX];
    std::to_chars_result written =
        std::to_chars(exact, exact + sizeof(exact), value, std::chars_format::fixed);
    if (written.ec == std::errc())
        out.append(exact, static_cast<size_t>(written.ptr - exact));
    else
        out.append(text, static_cast<size_t>(end - text));
}

const char* QTE_ReadNumberC(const char* first, const char* last, double* value)
{
    return ReadNumber(first, last, value);
}

const char* QTE_ReadNumberC(const char* first, const char* last, float* value)
{
    return ReadNumber(first, last, value);
}

int QTE_VFormatC(char* out, size_t size, const char* format, va_list args)
{
    // uselocale changes this thread's locale only, so other threads are never affected.
    locale_t previous = uselocale(CLocale());
    int length = vsnprintf(out, size, format, args);
    uselocale(previous);
    return length;
}

int QTE_FormatC(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = QTE_VFormatC(out, size, format, args);
    va_end(args);
    return length;
}

int QTE_ScanC(const char* text, const char* format, ...)
{
    locale_t previous = uselocale(CLocale());
    va_list args;
    va_start(args, format);
    int read = vsscanf(text, format, args);
    va_end(args);
    uselocale(previous);
    return read;
}

double QTE_AtofC(const char* text)
{
    double value = 0;
    QTE_ReadNumberC(text, text + strlen(text), &value);
    return value;
}

bool QTE_ParseFloatC(const char* text, float* value)
{
    float read = 0.0f;
    if (QTE_ReadNumberC(text, text + strlen(text), &read) == text || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

int QTE_ScanFloatsC(const char* text, float* values, int count)
{
    const char* last = text + strlen(text);
    for (int i = 0; i < count; ++i)
    {
        float read = 0.0f;
        const char* end = QTE_ReadNumberC(text, last, &read);
        if (end == text || !std::isfinite(read))
            return i;
        values[i] = read;
        text = end;
    }
    return count;
}
