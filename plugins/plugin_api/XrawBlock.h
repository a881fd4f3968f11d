#pragma once

#include <cstddef>
#include <cstdint>

// The XRAW block: raw pixels handed to the image library's load call. Little-endian:
//   0  4  the bytes 'X' 'R' 'A' 'W' (no terminating zero)
//   4  2  width in pixels, unsigned
//   6  2  height in pixels, unsigned
//   8  1  bits per pixel: 24 (R, G, B) or 32 (R, G, B, A)
//   9  ..  width * height * bits / 8 bytes of pixels, the bottom row of the picture first
constexpr char XRAW_MAGIC[4] = {'X', 'R', 'A', 'W'};
constexpr size_t XRAW_HEADER_SIZE = 9;

// Bytes of pixels after the header.
constexpr uint64_t XrawPixelBytes(uint32_t width, uint32_t height, uint32_t bitsPerPixel)
{
    return uint64_t(width) * height * (bitsPerPixel / 8);
}
