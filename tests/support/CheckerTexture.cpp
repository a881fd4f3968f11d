/*
 * Builds the checker in memory, uploads it as a GL texture of the current context and fills the
 * record so that it points at the image and reads as loaded; the destructor deletes the texture.
 */
#include "tests/support/CheckerTexture.h"

#include "engine/GLEntryPoints.h"

#include <cstdio>
#include <vector>

CheckerTexture::CheckerTexture(const char* name, uint32_t first, uint32_t second, uint32_t flags)
{
    std::vector<uint32_t> texels(SIZE * SIZE);
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
            texels[y * SIZE + x] = ((x / 8 + y / 8) % 2) ? first : second;
    }
    glGenTextures(1, &image.texture);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    image.textureWidth = image.textureHeight = image.pictureWidth = image.pictureHeight = SIZE;
    image.internalFormat = GL_RGBA;
    std::snprintf(record.name, sizeof record.name, "%s", name);
    record.loadState = QTE_TEXTURE_LOADED;
    record.flags = flags;
    record.image = &image;
}

CheckerTexture::~CheckerTexture()
{
    glDeleteTextures(1, &image.texture);
}
