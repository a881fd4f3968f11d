#pragma once

#include <cstddef>
#include <cstdint>

// A sprite loaded from the editor's sprite file: one GL texture per frame. Zero-filled at creation;
// the name array holds one entry per frame of the file, in file order. The array pointer is 8 bytes
// here, so the fields after it sit 4 bytes further on than in the 92-byte 32-bit layout.
struct spz_sprite_s
{
    uint8_t reserved[64];
    int32_t width;      // of the last frame read
    int32_t height;     // of the last frame read
    int32_t frameCount; // the file's frame count less the header's adjustment
    uint32_t* textures; // GL texture names, one per frame of the file
    uint8_t reserved2[8];
    int32_t headerValue; // copied unchanged from the file header
};

static_assert(offsetof(spz_sprite_s, width) == 64);
static_assert(offsetof(spz_sprite_s, height) == 68);
static_assert(offsetof(spz_sprite_s, frameCount) == 72);
static_assert(offsetof(spz_sprite_s, textures) == 80);
static_assert(offsetof(spz_sprite_s, reserved2) == 88);
static_assert(offsetof(spz_sprite_s, headerValue) == 96);
static_assert(sizeof(spz_sprite_s) == 104);
