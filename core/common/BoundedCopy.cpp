#include "core/common/BoundedCopy.h"

#include <cstring>

namespace
{
// The text is `length` bytes long; nothing past them is read.
bool CopyCut(char* out, size_t capacity, const char* text, size_t length)
{
    if (capacity == 0)
        return false;
    if (length < capacity)
    {
        memcpy(out, text, length);
        out[length] = '\0';
        return true;
    }
    // text[kept] is the first byte left out; when it continues a sequence, leave out its lead too.
    size_t kept = capacity - 1;
    while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
        --kept;
    memcpy(out, text, kept);
    out[kept] = '\0';
    return false;
}
} // namespace

bool QTE_BoundedCopy(char* out, size_t capacity, const char* text)
{
    return CopyCut(out, capacity, text, strlen(text));
}

bool QTE_BoundedCopyField(char* out, size_t capacity, const char* field, size_t fieldSize)
{
    return CopyCut(out, capacity, field, strnlen(field, fieldSize));
}
