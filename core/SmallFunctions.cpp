/*
 * Small helpers: a malloc copy of a text, and a test for a vector near zero.
 */
#include "core/SmallFunctions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

char* QTE_StrDup(const char* text)
{
    // The size counts the NUL, so memcpy copies the terminator too.
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (copy)
        memcpy(copy, text, size);
    return copy;
}

bool QTE_IsZeroVector(const Vector& v)
{
    return fabsf(v.x) < 0.0001f && fabsf(v.y) < 0.0001f && fabsf(v.z) < 0.0001f;
}
