#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Pixels ready for upload: rows from the bottom row of the picture upwards, R, G, B (, A) bytes.
struct DecodedPicture
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;            // 3 or 4
    const uint8_t* pixels = nullptr; // into the caller's block (XRAW) or into `decoded`
    std::unique_ptr<uint8_t, void (*)(uint8_t*)> decoded{nullptr, nullptr};
};

// The longest side of a picture file that is decoded; larger ones are refused before any allocation.
constexpr int32_t MAX_PICTURE_SIDE = 8192;
// The most pixels one byte of a picture file can hold (deflate's best ratio at one bit per pixel).
constexpr uint64_t MAX_PIXELS_PER_FILE_BYTE = 1032 * 8;

// Decodes `size` bytes holding an XRAW block or a whole PNG, TGA, BMP or JPEG file, recognised by
// content. Returns nothing, with the reason in `error`, when the block cannot be used.
std::optional<DecodedPicture> DecodePicture(const uint8_t* data, int32_t size, std::string& error);
