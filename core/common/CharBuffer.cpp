#include "core/common/CharBuffer.h"

#include <cstring>
#include <new>

void AppendStringToCharBuffer(MiniVector<char>& buffer, const char* text)
{
    size_t length = strlen(text);
    // The capacity a character at a time would reach: doubled until the text fits.
    uint64_t capacity = buffer.capacity;
    while (buffer.count + length > capacity)
        capacity = (capacity < 1 ? 1 : capacity) * 2;
    if (capacity > UINT32_MAX)
        throw std::bad_alloc();
    if (capacity > buffer.capacity)
        buffer.reserve(static_cast<uint32_t>(capacity));
    memcpy(buffer.data + buffer.count, text, length);
    buffer.count += static_cast<uint32_t>(length);
}
