#pragma once

#include <cstddef>
#include <cstdint>

// An image made by the image library: the GL texture it created and the sizes of texture and picture.
// The library creates and frees it; the editor and the plug-ins read the fields after the first 256
// bytes. The record holds no pointer, so its layout is the same on every platform.
struct PictavoImage
{
    uint8_t libraryData[256]; // the library's own
    uint32_t texture;         // GL texture name
    int32_t textureWidth;
    int32_t textureHeight;
    int32_t pictureWidth;
    int32_t pictureHeight;
    int32_t internalFormat; // GL_RGBA for a picture with alpha (drawn with blending), else GL_RGB
};

static_assert(offsetof(PictavoImage, texture) == 256);
static_assert(offsetof(PictavoImage, textureWidth) == 260);
static_assert(offsetof(PictavoImage, textureHeight) == 264);
static_assert(offsetof(PictavoImage, pictureWidth) == 268);
static_assert(offsetof(PictavoImage, pictureHeight) == 272);
static_assert(offsetof(PictavoImage, internalFormat) == 276);
static_assert(sizeof(PictavoImage) == 280);
