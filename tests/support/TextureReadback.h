#pragma once

#include <cstdint>
#include <vector>

// Level 0 of a 2D texture in the current context: RGBA bytes for a texture with alpha, else RGB,
// the bottom row first.
std::vector<uint8_t> TexturePixels(uint32_t texture);
// The internal format of level 0.
int32_t TextureInternalFormat(uint32_t texture);
// The texture bound to the 2D target of the active unit.
int32_t BoundTexture();
