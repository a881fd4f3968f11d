#pragma once

#include <cstddef>

// Copies a NUL-terminated text into a buffer of `capacity` bytes and always terminates it. A text
// that does not fit is cut at the last whole UTF-8 sequence that fits, and the answer is false.
// A capacity of 0 writes nothing.
bool QTE_BoundedCopy(char* out, size_t capacity, const char* text);
