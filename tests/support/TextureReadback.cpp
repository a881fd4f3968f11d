/*
 * Reads level 0 of 2D textures back through the current GL context so tests can compare pixels.
 * Each call binds the texture to the active unit's 2D target first, and leaves it bound, so a
 * later BoundTexture reports it.
 */
#include "tests/support/TextureReadback.h"

#include "engine/GLEntryPoints.h"

#include <GL/gl.h>
#include <cstddef>

int32_t TextureInternalFormat(uint32_t texture)
{
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

std::vector<uint8_t> TexturePixels(uint32_t texture)
{
    // Any internal format other than GL_RGBA is read as three bytes per pixel.
    const GLenum format = TextureInternalFormat(texture) == GL_RGBA ? GL_RGBA : GL_RGB;
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> pixels(size_t(width * height * (format == GL_RGBA ? 4 : 3)));
    // Alignment 1 keeps rows unpadded, so a 3-pixel RGB row takes 9 bytes and matches the buffer's
    // size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int32_t BoundTexture()
{
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return texture;
}
