#pragma once

#include "core/common/MiniVector.h"

// Appends the string's characters without its terminator; the buffer is not zero-terminated by it.
void AppendStringToCharBuffer(MiniVector<char>& buffer, const char* text);
