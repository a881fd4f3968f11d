/*
 * Small helpers shared by the fuzz targets: reporting a broken invariant and aborting, checking
 * that vectors are finite, reading a whole block, and copying input into a string.
 */
#include "fuzz/support/FuzzCheck.h"

#include "core/common/Vector.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void FuzzFail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    fprintf(stderr, "fuzz invariant broken: ");
    vfprintf(stderr, format, args);
    fprintf(stderr, "\n");
    va_end(args);
    // abort is reached on every call, which is what lets the declaration carry [[noreturn]].
    abort();
}

void FuzzCheckFinite(const Vector& point, const char* what)
{
    // NaN and either infinity in any axis fail.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        FuzzFail("%s (%g %g %g) is not finite", what, point.x, point.y, point.z);
}

uint32_t FuzzTouch(const void* data, size_t size)
{
    uint32_t sum = 0;
    // The reads go through volatile, so the loop cannot be dropped even when the returned sum is
    // unused.
    const auto* bytes = static_cast<const volatile uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        sum += bytes[i];
    return sum;
}

std::string FuzzBytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}
