#pragma once

#include <cstddef>

// Copies a NUL-terminated text into a buffer of `capacity` bytes and always terminates it. A text
// that does not fit is cut at the last whole UTF-8 sequence that fits, and the answer is false.
// A capacity of 0 writes nothing.
bool QTE_BoundedCopy(char* out, size_t capacity, const char* text);

// The same for a text field of fieldSize bytes that may lack its terminating zero (a record read from
// a file or handed over by a plug-in): nothing past the field is read.
bool QTE_BoundedCopyField(char* out, size_t capacity, const char* field, size_t fieldSize);
