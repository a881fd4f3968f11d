#include "core/common/BoundedCopy.h"

#include <cstring>

bool QTE_BoundedCopy(char* out, size_t capacity, const char* text)
{
    if (capacity == 0)
        return false;
    size_t length = strlen(text);
    if (length < capacity)
    {
        memcpy(out, text, length + 1);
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
