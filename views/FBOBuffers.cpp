/*
 * Creates and frees GL textures that serve as render targets: 2D colour or depth textures, a depth
 * cube map, or a colour cube map paired with a depth cube map. Each texture is allocated with no
 * data at m_iSize texels per side. AttachCubeFace attaches one face of each cube to the
 * framebuffer object bound at the time; AttachCube binds a given framebuffer object, attaches face
 * 0 and restores the default draw target.
 */
#include "views/FBOBuffers.h"

#include "engine/GLEntryPoints.h"

#include "core/ConsoleOutput.h"
#include "engine/GLContext.h"

namespace
{
constexpr int CUBE_FACES = 6;

// Leaves the new texture bound to target; callers unbind it after defining its images. With clamp
// false, the wrap modes keep their GL defaults.
GLuint NewTexture(GLenum target, GLint filter, bool clamp = true)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    if (!clamp)
        return texture;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (target == GL_TEXTURE_CUBE_MAP)
        glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return texture;
}

void DefineImage(GLenum target, bool depth, int size)
{
    if (depth)
        glTexImage2D(target, 0, GL_DEPTH_COMPONENT32, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    else
        glTexImage2D(target, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// Depth cubes filter with GL_NEAREST and colour cubes with GL_LINEAR. The six face targets follow
// one another from GL_TEXTURE_CUBE_MAP_POSITIVE_X in the GL enum, so adding face walks through all
// six.
GLuint NewCube(bool depth, int size)
{
    const GLuint texture = NewTexture(GL_TEXTURE_CUBE_MAP, depth ? GL_NEAREST : GL_LINEAR);
    for (int face = 0; face < CUBE_FACES; ++face)
        DefineImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, depth, size);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}
} // namespace

QTE_FBOBuffers::QTE_FBOBuffers(int kind, int size) : m_iSize(size)
{
    switch (kind)
    {
    case KIND_COLOR_2D:
        m_uFirstTexture = NewTexture(GL_TEXTURE_2D, GL_LINEAR, false);
        DefineImage(GL_TEXTURE_2D, false, size);
        glBindTexture(GL_TEXTURE_2D, 0);
        break;
    case KIND_DEPTH_2D:
        m_uFirstTexture = NewTexture(GL_TEXTURE_2D, GL_NEAREST);
        DefineImage(GL_TEXTURE_2D, true, size);
        glBindTexture(GL_TEXTURE_2D, 0);
        break;
    case KIND_UNIMPLEMENTED:
        QTE_FatalError("Feature unimlemented");
    case KIND_DEPTH_CUBE:
        m_uFirstTexture = NewCube(true, size);
        break;
    case KIND_COLOR_DEPTH_CUBE:
        m_uFirstTexture = NewCube(false, size);
        m_uSecondTexture = NewCube(true, size);
        break;
    default:
        QTE_FatalError("QTE_FBOBuffers(): неизвестный формат");
    }
}

QTE_FBOBuffers::~QTE_FBOBuffers()
{
    // Deletes both names; GL ignores a name of 0, which a single-texture kind leaves in
    // m_uSecondTexture.
    const GLuint textures[2] = {m_uFirstTexture, m_uSecondTexture};
    glDeleteTextures(2, textures);
}

void QTE_FBOBuffers::AttachCube(uint32_t framebuffer) const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    AttachCubeFace(0);
    qe_gl_bind_default_framebuffer();
}

// Needs a framebuffer object bound to GL_FRAMEBUFFER and a face from 0 to 5; the same face of both
// cubes is attached.
void QTE_FBOBuffers::AttachCubeFace(int face) const
{
    const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, m_uSecondTexture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, m_uFirstTexture, 0);
}
