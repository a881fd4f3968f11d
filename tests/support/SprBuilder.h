#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds a sprite file in memory: the version 2 header (type, texture format, size, frame count) with
// its 256-colour palette, or the 36-byte header of versions 1 and 32, then the frames added, single
// pictures or groups. The field positions let a test damage exactly one field of a well-formed file.
class SprBuilder
{
public:
    struct Picture
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> indices; // palette indices, the top row first
    };
    // A picture of one index throughout.
    static Picture Filled(int32_t width, int32_t height, uint8_t index);

    static constexpr size_t VERSION_FIELD = 4;
    static constexpr size_t FRAME_COUNT_FIELD = 28;
    static constexpr size_t PALETTE_COUNT_FIELD = 40;
    static constexpr size_t HEADER_SIZE = 810;
    static constexpr size_t OLD_HEADER_SIZE = 36;
    // Of a picture's header: origin x, origin y, width, height.
    static constexpr size_t PICTURE_WIDTH_FIELD = 8;
    static constexpr size_t PICTURE_HEIGHT_FIELD = 12;
    static constexpr size_t PICTURE_HEADER_SIZE = 16;

    SprBuilder& version(int32_t value);
    SprBuilder& type(int32_t value);
    SprBuilder& textureFormat(int32_t value);
    // The header's size; without it, the first picture's.
    SprBuilder& size(int32_t width, int32_t height);
    // Palette entry; entries not set are black.
    SprBuilder& colour(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
    SprBuilder& frame(const Picture& picture);
    SprBuilder& group(const std::vector<float>& intervals, const std::vector<Picture>& pictures);

    std::string build() const;

    // Where frame i begins: its kind field.
    size_t frameOffset(size_t frame) const;
    // Where a group's picture count lies.
    size_t groupCountOffset(size_t frame) const { return frameOffset(frame) + 4; }
    // Where picture p of frame i begins: its header.
    size_t pictureOffset(size_t frame, size_t picture) const;

    // Overwrites the little-endian field at the position.
    static void setInt32(std::string& file, size_t position, int32_t value);
    static void setUint16(std::string& file, size_t position, uint16_t value);

private:
    struct Frame
    {
        bool group = false;
        std::vector<float> intervals;
        std::vector<Picture> pictures;
    };
    size_t headerSize() const;
    static size_t pictureSize(const Picture& picture);

    int32_t m_version = 2;
    int32_t m_type = 0;
    int32_t m_textureFormat = 0;
    std::optional<std::array<int32_t, 2>> m_size;
    std::array<std::array<uint8_t, 3>, 256> m_palette{};
    std::vector<Frame> m_frames;
};
