#pragma once

#include <cstdint>

// One render-target set of the light preview: textures in the shared namespace, which each viewport
// attaches to a framebuffer object of its own. The preview makes kind KIND_COLOR_DEPTH_CUBE only.
class QTE_FBOBuffers
{
public:
    enum
    {
        // A 2D RGBA8 colour texture.
        KIND_COLOR_2D = 0,
        // A 2D 32-bit depth texture.
        KIND_DEPTH_2D = 1,
        KIND_UNIMPLEMENTED = 2,
        // A 32-bit depth cube map.
        KIND_DEPTH_CUBE = 3,
        // An RGBA8 colour cube map (first) and a 32-bit depth cube map (second).
        KIND_COLOR_DEPTH_CUBE = 4
    };

    uint32_t m_uFirstTexture = 0;
    uint32_t m_uSecondTexture = 0;
    // Texels per side.
    int m_iSize = 0;

    // Makes the kind's textures, without data, in the current context; kind 2 and unknown kinds end
    // the process.
    QTE_FBOBuffers(int kind, int size);
    ~QTE_FBOBuffers();
    QTE_FBOBuffers(const QTE_FBOBuffers&) = delete;
    QTE_FBOBuffers& operator=(const QTE_FBOBuffers&) = delete;

    // Attaches the +X faces of both cube maps to the framebuffer object, then binds the view's own
    // draw target again.
    void AttachCube(uint32_t framebuffer) const;
    // Attaches face (0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z) of the depth cube as depth and of the colour
    // cube as colour attachment 0 of the bound framebuffer object.
    void AttachCubeFace(int face) const;
};
