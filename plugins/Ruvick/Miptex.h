#pragma once

#include <cstddef>
#include <cstdint>

struct PictavoImage;
struct PluginApi;

// Largest picture the decode buffer holds: 16 MiB of pixels (4194304 pixels at 32 bits).
constexpr size_t MIPTEX_PIXEL_BUFFER_SIZE = 16777216;
constexpr size_t MIPTEX_HEADER_SIZE = 40;

// Turns a miptex lump into an XRAW block (RGB, or RGBA for names beginning with "{", whose colour
// 0, 0, 255 becomes transparent black; rows bottom-up) and has the host make its image, written to out.
// A lump too short for its header, pixels or palette, or a size of 0, over 65535 or past the buffer,
// gives no image and one line. Decodes into one static buffer: calls must not overlap (the host's GL
// lock keeps them apart).
void DecodeMiptex(const uint8_t* lump, size_t size, PictavoImage** out, PluginApi* api);
