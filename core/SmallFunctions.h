#pragma once

#include "core/common/Vector.h"

// A heap copy (malloc) of a NUL-terminated text; the caller frees it with free().
char* QTE_StrDup(const char* text);

// True when all three components have an absolute value below 0.0001.
bool QTE_IsZeroVector(const Vector& v);
