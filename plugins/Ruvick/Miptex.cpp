/*
 * Decodes a miptex lump into one static XRAW block and hands it to the host's image loader. Decode
 * checks the header, the size, the pixel range and the palette range in that order; each failure
 * logs one line and leaves out untouched. Convert then maps the palette indices into the block's
 * pixel area, and Decode writes the header in front of them. DecodeMiptex wraps Decode in a
 * debug-only guard, because every call shares g_xraw.
 */
#include "plugins/Ruvick/Miptex.h"

#include "core/common/ByteReader.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/XrawBlock.h"

#include <atomic>
#include <cstring>

namespace
{
// The header followed by room for the largest picture Decode accepts; every decode writes into
// this one buffer.
uint8_t g_xraw[XRAW_HEADER_SIZE + MIPTEX_PIXEL_BUFFER_SIZE];

#ifndef NDEBUG
// Catches callers that decode at the same time, which would share the buffer.
std::atomic<bool> g_decoding{false};
#endif

constexpr size_t PALETTE_SIZE = 256 * 3;
constexpr uint32_t MAX_SIDE = 65535; // XRAW sizes are 16-bit

void Convert(const uint8_t* indices, const uint8_t* palette, uint32_t width, uint32_t height,
             bool transparent)
{
    // Four bytes per pixel when alpha is kept, else three: a 64-wide transparent row is 256 bytes.
    const size_t pixelSize = transparent ? 4 : 3;
    const size_t rowBytes = size_t(width) * pixelSize;
    uint8_t* pixels = g_xraw + XRAW_HEADER_SIZE;
    for (uint32_t y = 0; y < height; ++y)
    {
        // XRAW rows run bottom-up: the miptex's last row comes first.
        uint8_t* out = pixels + size_t(height - 1 - y) * rowBytes;
        const uint8_t* in = indices + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x, out += pixelSize)
        {
            // Each index picks three palette bytes, so index 255 reads bytes 765 to 767, the last
            // of the 768-byte palette.
            const uint8_t* colour = palette + in[x] * 3;
            out[0] = colour[0];
            out[1] = colour[1];
            out[2] = colour[2];
            if (transparent)
            {
                // Pure blue becomes transparent black: blue and alpha are zeroed, and red and
                // green are already 0.
                if (colour[0] == 0 && colour[1] == 0 && colour[2] == 255)
                {
                    out[2] = 0;
                    out[3] = 0;
                }
                else
                    out[3] = 255;
            }
        }
    }
}

void Decode(const uint8_t* lump, size_t size, PictavoImage** out, PluginApi* api)
{
    char name[17] = {};
    if (size < MIPTEX_HEADER_SIZE)
    {
        PluginPrintf("DecodeMiptex(): запись текстуры короче заголовка (%zu байт), изображения нет", size);
        return;
    }
    ByteReader header(lump, size);
    header.readBytes(name, 16);
    // The header is 16 name bytes followed by three 32-bit values; the size check above keeps
    // these reads inside the 40 header bytes.
    uint32_t width = *header.read<uint32_t>();
    uint32_t height = *header.read<uint32_t>();
    uint32_t pixelOffset = *header.read<uint32_t>();

    // Names beginning with '{' are the transparent kind and are decoded to 32 bits.
    bool transparent = name[0] == '{';
    // Computed in 64 bits so that the palette offset below, which adds n and its fractions to
    // pixelOffset, cannot wrap.
    uint64_t n = uint64_t(width) * height;
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
    {
        PluginPrintf("DecodeMiptex(): у текстуры %s недопустимый размер %ux%u, изображения нет", name, width,
                     height);
        return;
    }
    uint64_t pixelBytes = XrawPixelBytes(width, height, transparent ? 32 : 24);
    if (pixelBytes > MIPTEX_PIXEL_BUFFER_SIZE)
    {
        PluginPrintf("DecodeMiptex(): текстура %s размером %ux%u не помещается в буфер, изображения нет",
                     name, width, height);
        return;
    }
    // The indices of the full-size level: n bytes from pixelOffset within the lump.
    auto indices = header.sub(pixelOffset, n);
    if (!indices)
    {
        PluginPrintf("DecodeMiptex(): пиксели текстуры %s выходят за её запись, изображения нет", name);
        return;
    }
    // The palette follows the four mip levels and two bytes of its colour count.
    auto palette = header.sub(uint64_t(pixelOffset) + n + n / 4 + n / 16 + n / 64 + 2, PALETTE_SIZE);
    // For a 64 by 64 texture with pixelOffset 40, n is 4096 and the palette starts at 40 + 4096 +
    // 1024 + 256 + 64 + 2 = 5482.
    if (!palette)
    {
        PluginPrintf("DecodeMiptex(): палитра текстуры %s выходит за её запись, изображения нет", name);
        return;
    }

    Convert(indices->data(), palette->data(), width, height, transparent);
    // The magic comes first, then width and height as 16-bit values in the machine's byte order at
    // bytes 4 and 6, then the bit depth at byte 8; the side checks above keep both sides within 16
    // bits.
    memcpy(g_xraw, XRAW_MAGIC, sizeof(XRAW_MAGIC));
    uint16_t side = static_cast<uint16_t>(width);
    memcpy(g_xraw + 4, &side, 2);
    side = static_cast<uint16_t>(height);
    memcpy(g_xraw + 6, &side, 2);
    g_xraw[8] = transparent ? 32 : 24;
    *out = api->pApi_LoadImage(name, g_xraw, static_cast<int32_t>(XRAW_HEADER_SIZE + pixelBytes));
}
} // namespace

void DecodeMiptex(const uint8_t* lump, size_t size, PictavoImage** out, PluginApi* api)
{
#ifndef NDEBUG
    // exchange returns the old value, so true means another decode is still running; release
    // builds skip this check entirely.
    if (g_decoding.exchange(true))
    {
        PluginPrintf("DecodeMiptex(): два декодирования одновременно, изображения нет");
        return;
    }
#endif
    Decode(lump, size, out, api);
#ifndef NDEBUG
    // Cleared after every Decode, including its early returns, so one refused lump does not block
    // the next.
    g_decoding = false;
#endif
}
