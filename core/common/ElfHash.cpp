#include "core/common/ElfHash.h"

uint32_t ElfHash(const char* name)
{
    uint32_t h = 0;
    for (const signed char* p = reinterpret_cast<const signed char*>(name); *p; ++p)
    {
        // Bytes from 0x80 count as negative values, sign-extended to 32 bits.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(*p));
        uint32_t g = h & 0xF0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}
