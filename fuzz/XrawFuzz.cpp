// Image blocks as the image library decodes them before upload: XRAW blocks, and the picture files
// (PNG, TGA, BMP, JPEG) recognised by content. Decoding stops where the pixels would go to GL.

#include "fuzz/support/FuzzCheck.h"
#include "pictavo/PictureDecoder.h"

#include "plugins/plugin_api/XrawBlock.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Callers may hand an XRAW block with the size of its pixels alone; the block itself always holds its
// header and every pixel. Such a block is handed as a caller holds it.
std::vector<uint8_t> AsHanded(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> block(data, data + size);
    if (size >= XRAW_HEADER_SIZE && memcmp(data, XRAW_MAGIC, sizeof(XRAW_MAGIC)) == 0)
    {
        uint16_t width = 0;
        uint16_t height = 0;
        memcpy(&width, data + 4, 2);
        memcpy(&height, data + 6, 2);
        if (XrawPixelBytes(width, height, data[8]) == size)
            block.resize(size + XRAW_HEADER_SIZE);
    }
    return block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> block = AsHanded(data, size);
    std::string error;
    std::optional<DecodedPicture> picture = DecodePicture(block.data(), static_cast<int32_t>(size), error);
    if (!picture)
        return 0;
    if (picture->width <= 0 || picture->height <= 0 || (picture->channels != 3 && picture->channels != 4))
        FuzzFail("decoded %dx%d pixels of %d channels", picture->width, picture->height, picture->channels);
    FuzzTouch(picture->pixels, size_t(picture->width) * size_t(picture->height) * size_t(picture->channels));
    return 0;
}
