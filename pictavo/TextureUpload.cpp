/*
 * Turns decoded pixels into GL 2D textures in the context current on the calling thread, and hands
 * out PictavoImage records that DeleteImage frees. UploadPicture checks the picture against the
 * context's size limit, then CreateTexture generates the texture, applies the wrap and filter
 * parameters, uploads the pixels and adds mipmaps when needed. A guard puts the caller's binding
 * and unpack alignment back afterwards. The placeholder takes the same path with a fixed 2x2 RGB
 * picture.
 */
#include "pictavo/TextureUpload.h"

#include "pictavo/PictureDecoder.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

namespace
{
// With any of these four filters a texture lacks the levels it samples until glGenerateMipmap
// creates them.
bool UsesMipmaps(int32_t minFilter)
{
    return minFilter == GL_NEAREST_MIPMAP_NEAREST || minFilter == GL_LINEAR_MIPMAP_NEAREST ||
           minFilter == GL_NEAREST_MIPMAP_LINEAR || minFilter == GL_LINEAR_MIPMAP_LINEAR;
}

// Leaves the caller's texture binding and unpack alignment as they were.
class TextureStateGuard
{
public:
    TextureStateGuard()
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_binding);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_alignment);
    }
    // Runs after CreateTexture returns, so the caller's binding comes back while the new texture
    // stays alive.
    ~TextureStateGuard()
    {
        glBindTexture(GL_TEXTURE_2D, GLuint(m_binding));
        glPixelStorei(GL_UNPACK_ALIGNMENT, m_alignment);
    }
    TextureStateGuard(const TextureStateGuard&) = delete;
    TextureStateGuard& operator=(const TextureStateGuard&) = delete;

private:
    GLint m_binding = 0;
    GLint m_alignment = 4;
};

PictavoImage* CreateTexture(int32_t width, int32_t height, int32_t channels, const uint8_t* pixels,
                            const TextureParams& params)
{
    TextureStateGuard guard;
    // Any count other than 4 is uploaded as RGB; decoded pictures hold only 3 or 4 channels.
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, params.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, params.wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, params.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, params.magFilter);
    // Rows are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // For example, a 3-pixel RGB row is 9 bytes; under the default alignment of 4, GL would expect
    // 12 bytes per row.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    if (UsesMipmaps(params.minFilter))
        glGenerateMipmap(GL_TEXTURE_2D);

    // The texture and picture sizes are equal because no padding to other sizes is done.
    auto* image = new PictavoImage{};
    image->texture = texture;
    image->textureWidth = width;
    image->textureHeight = height;
    image->pictureWidth = width;
    image->pictureHeight = height;
    image->internalFormat = GLint(format);
    return image;
}
} // namespace

PictavoImage* UploadPicture(const DecodedPicture& picture, const TextureParams& params, std::string& error)
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // Either side alone can refuse: with a limit of 4096, a 5000x10 picture fails.
    if (picture.width > maxSide || picture.height > maxSide)
    {
        error = "picture of " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                " pixels exceeds the texture limit of " + std::to_string(maxSide);
        return nullptr;
    }
    return CreateTexture(picture.width, picture.height, picture.channels, picture.pixels, params);
}

PictavoImage* MakePlaceholderImage(const TextureParams& params)
{
    // Magenta and black squares, the bottom row first.
    static const uint8_t checker[] = {255, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 255};
    // Two rows of two RGB pixels make 6 bytes per row and 12 in all, which works only because
    // CreateTexture sets the unpack alignment to 1.
    return CreateTexture(2, 2, 3, checker, params);
}

void DeleteImage(PictavoImage* image)
{
    // Null is ignored, and a texture name of 0 is not deleted. The context that owns the texture
    // must be current.
    if (!image)
        return;
    if (image->texture)
        glDeleteTextures(1, &image->texture);
    delete image;
}
