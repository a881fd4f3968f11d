#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Picture files for tests, written with stb_image_write. Pixels are given top row first, as the
// files store them.
enum class PictureFormat
{
    Png,
    Tga,
    Bmp,
    Jpeg,
};

std::string EncodePicture(PictureFormat format, int width, int height, int channels,
                          const std::vector<uint8_t>& pixels);
