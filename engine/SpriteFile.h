#pragma once

#include "core/common/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Reads the editor's sprite file: a 16-byte header, then frames of zlib-packed pixels. Every field is
// checked against the bytes that are there; problems are reported through QTE_Printf with the name.

struct SpriteHeader
{
    int32_t frameCount;       // frames in the file, 1 to MAX_SPRITE_FRAMES
    int32_t headerValue;      // carried into the sprite record unchanged
    int32_t frameCountAdjust; // subtracted from the frame count the record shows
};

struct SpriteFrame
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0; // 24 or 32
    // Unpacked, turned from B, G, R (, A) into R, G, B (, A); the bottom row first.
    std::vector<uint8_t> pixels;
};

constexpr int32_t MAX_SPRITE_FRAMES = 4096;
constexpr size_t SPRITE_HEADER_SIZE = 16;
constexpr size_t SPRITE_FRAME_HEADER_SIZE = 24;

class SpriteFileReader
{
public:
    // The bytes must outlive the reader.
    SpriteFileReader(const uint8_t* data, size_t size, const char* name);

    // The header, or nothing when the file is shorter than it or its frame count is out of range.
    std::optional<SpriteHeader> readHeader();

    enum class FrameResult
    {
        Read,      // `frame` holds the pixels
        Damaged,   // reported and skipped; the next frame follows
        Truncated, // reported; no frame can be read after it
    };
    // Reads the frame at the cursor, number `frameNumber` for messages; call while hasMore().
    FrameResult readFrame(int32_t frameNumber, SpriteFrame& frame);

    bool hasMore() const { return m_offset < m_file.size(); }

private:
    void unpack(int32_t frameNumber, const ByteReader& packed, SpriteFrame& frame);

    ByteReader m_file;
    size_t m_offset = 0;
    const char* m_name;
};
