#include "core/common/BoundedCopy.h"

#include <cstring>

namespace
{
bool IsContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length a UTF-8 lead byte announces; 0 for bytes that lead no multi-byte sequence.
size_t SequenceLength(unsigned char c)
{
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Where to cut `text` so that at most `limit` bytes remain without a split UTF-8 sequence. Bytes that
// are not UTF-8 (Windows-1251 text from files) are cut at the limit itself.
size_t CutPosition(const char* text, size_t limit)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    if (limit == 0)
        return 0;
    // The last lead byte among the final kept bytes (a sequence is at most four bytes long).
    size_t start = limit;
    for (size_t back = 0; back < 4 && start > 0; ++back)
    {
        --start;
        if (!IsContinuationByte(bytes[start]))
            break;
    }
    size_t length = SequenceLength(bytes[start]);
    if (length == 0 || start + length <= limit)
        return limit;
    // Only a real sequence is kept whole: Windows-1251 letters look like lead bytes too. The text runs
    // past the limit, and the walk stops at its terminating zero.
    for (size_t k = 1; k < length; ++k)
    {
        if (!IsContinuationByte(bytes[start + k]))
            return limit;
    }
    return start;
}
} // namespace

bool QTE_CopyBounded(char* out, size_t outSize, const char* text)
{
    size_t length = strnlen(text, outSize);
    if (length < outSize)
    {
        memcpy(out, text, length + 1);
        return true;
    }
    size_t cut = CutPosition(text, outSize - 1);
    memcpy(out, text, cut);
    out[cut] = '\0';
    return false;
}
