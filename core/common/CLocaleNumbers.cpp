#include "core/common/CLocaleNumbers.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}
} // namespace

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
    return strtod_l(text, nullptr, CLocale());
}

bool QTE_ParseFloatC(const char* text, float* value)
{
    char* end = nullptr;
    float read = strtof_l(text, &end, CLocale());
    if (end == text || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

int QTE_ScanFloatsC(const char* text, float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        float read = strtof_l(text, &end, CLocale());
        if (end == text || !std::isfinite(read))
            return i;
        values[i] = read;
        text = end;
    }
    return count;
}
