#include "core/common/CharBuffer.h"

void AppendStringToCharBuffer(MiniVector<char>& buffer, const char* text)
{
    for (const char* c = text; *c; ++c)
        buffer.push_back(*c);
}
