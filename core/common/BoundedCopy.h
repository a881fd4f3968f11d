#pragma once

#include <cstddef>

// Copies a zero-terminated text into a fixed-size field of `outSize` bytes (at least 1). The copy always
// ends with a zero and, when the text does not fit, is cut before the UTF-8 sequence that would be split.
// Returns false when the text was cut; the caller decides whether that is worth a message.
bool QTE_CopyBounded(char* out, size_t outSize, const char* text);
