#include "pictavo/PictureDecoder.h"

#include "core/common/ByteReader.h"
#include "pictavo/JpegHuffmanCheck.h"
#include "plugins/plugin_api/XrawBlock.h"

#include <cstring>

// stb_image is compiled into this file only, its functions static, so none of its symbols leave the
// library.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS MAX_PICTURE_SIDE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace
{
bool IsXraw(const uint8_t* data, int32_t size)
{
    return size >= int32_t(XRAW_HEADER_SIZE) && memcmp(data, XRAW_MAGIC, sizeof(XRAW_MAGIC)) == 0;
}

// The extent comes from the block's header. The size argument must cover the whole block, or be the
// pixel bytes alone: producers of texture pixels pass only those, 9 bytes short of the block.
std::optional<DecodedPicture> DecodeXraw(const uint8_t* data, int32_t size, std::string& error)
{
    // The caller has seen the whole header, so these reads succeed.
    ByteReader header(data + sizeof(XRAW_MAGIC), XRAW_HEADER_SIZE - sizeof(XRAW_MAGIC));
    const uint16_t width = header.read<uint16_t>().value_or(0);
    const uint16_t height = header.read<uint16_t>().value_or(0);
    const uint8_t bits = header.read<uint8_t>().value_or(0);
    if (bits != 24 && bits != 32)
    {
        error = "XRAW block with " + std::to_string(bits) + " bits per pixel";
        return std::nullopt;
    }
    if (width == 0 || height == 0)
    {
        error = "XRAW block of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return std::nullopt;
    }
    const uint64_t pixelBytes = XrawPixelBytes(width, height, bits);
    const uint64_t given = uint64_t(size);
    if (given < XRAW_HEADER_SIZE + pixelBytes && given != pixelBytes)
    {
        error = "XRAW block of " + std::to_string(width) + "x" + std::to_string(height) + " pixels at " +
                std::to_string(bits) + " bits handed with " + std::to_string(size) + " bytes";
        return std::nullopt;
    }
    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.channels = bits / 8;
    picture.pixels = data + XRAW_HEADER_SIZE;
    return picture;
}

void FreeStbPixels(uint8_t* pixels)
{
    stbi_image_free(pixels);
}

std::optional<DecodedPicture> DecodeFile(const uint8_t* data, int32_t size, std::string& error)
{
    if (!JpegHuffmanTablesFit(data, size))
    {
        error = "damaged picture (a JPEG Huffman table of more than 256 codes)";
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels))
    {
        error = std::string("not a picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    // No format packs more pixels into a byte than deflate's 1032 bytes of one-bit pixels: a header
    // that claims more is damaged, and decoding it would fill a large block from missing bytes.
    if (uint64_t(width) * uint64_t(height) > uint64_t(size) * MAX_PIXELS_PER_FILE_BYTE)
    {
        error = "damaged picture (" + std::to_string(width) + "x" + std::to_string(height) + " pixels in " +
                std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    // Grey pictures become RGB, grey with alpha RGBA: the texture formats are RGB and RGBA only.
    const int wanted = channels == 2 || channels == 4 ? 4 : 3;
    // The texture loader thread decodes too, so the row order is set for this thread alone. Rows
    // come out bottom-up, as in XRAW blocks and GL textures.
    stbi_set_flip_vertically_on_load_thread(1);
    uint8_t* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, wanted);
    if (!pixels)
    {
        error = std::string("damaged picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.channels = wanted;
    picture.pixels = pixels;
    picture.decoded = {pixels, FreeStbPixels};
    return picture;
}
} // namespace

std::optional<DecodedPicture> DecodePicture(const uint8_t* data, int32_t size, std::string& error)
{
    if (!data || size <= 0)
    {
        error = "empty block";
        return std::nullopt;
    }
    if (IsXraw(data, size))
        return DecodeXraw(data, size, error);
    return DecodeFile(data, size, error);
}
