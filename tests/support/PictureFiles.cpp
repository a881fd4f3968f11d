/*
 * Encodes pixels into a picture file held in memory through stb_image_write's callback writers.
 * The library hands its output to Append in pieces, and Append adds each piece to the string it is
 * given.
 */
#include "tests/support/PictureFiles.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace
{
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}
} // namespace

std::string EncodePicture(PictureFormat format, int width, int height, int channels,
                          const std::vector<uint8_t>& pixels)
{
    std::string out;
    switch (format)
    {
    case PictureFormat::Png:
        // The row stride is width × channels, so the pixel rows must be tightly packed with no
        // padding.
        stbi_write_png_to_func(Append, &out, width, height, channels, pixels.data(), width * channels);
        break;
    case PictureFormat::Tga:
        stbi_write_tga_to_func(Append, &out, width, height, channels, pixels.data());
        break;
    case PictureFormat::Bmp:
        stbi_write_bmp_to_func(Append, &out, width, height, channels, pixels.data());
        break;
    case PictureFormat::Jpeg:
        // JPEG is written at quality 95 and is lossy, so decoded pixels can differ slightly from
        // the ones given.
        stbi_write_jpg_to_func(Append, &out, width, height, channels, pixels.data(), 95);
        break;
    }
    return out;
}
