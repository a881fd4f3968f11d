#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds the editor's sprite files for tests. A frame starts consistent; a test corrupts one field
// to make the case it needs.
struct SpzFrame
{
    int32_t length = 0; // the 24 header bytes included
    int32_t width = 0;
    int32_t height = 0;
    int32_t unpackedSize = 0;
    int32_t packedSize = 0;
    int32_t bitsPerPixel = 0;
    std::string packed; // the zlib stream as written after the header
};

// A frame of the pixels (B, G, R (, A), bottom row first) packed with zlib.
SpzFrame PackedSpzFrame(int32_t width, int32_t height, int32_t bitsPerPixel,
                        const std::vector<uint8_t>& pixels);

// The 24 header bytes followed by the packed bytes.
std::string SpzFrameBytes(const SpzFrame& frame);

// The 16-byte header followed by the frames.
std::string SpzFile(int32_t frameCount, int32_t headerValue, int32_t frameCountAdjust,
                    const std::vector<SpzFrame>& frames);
