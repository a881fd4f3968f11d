#pragma once

#include <cstdint>
#include <vector>

// The drawing target of a context without a window: a framebuffer object with a colour and a
// depth-stencil renderbuffer, and the image read back from it after each frame. Its GL objects belong
// to the owning context, which must be current whenever it is bound, read or freed. It fetches its
// own framebuffer functions, since it works before the entry-point table is filled.
class CGLFramebuffer
{
public:
    CGLFramebuffer() = default;
    CGLFramebuffer(const CGLFramebuffer&) = delete;
    CGLFramebuffer& operator=(const CGLFramebuffer&) = delete;

    // Binds it for drawing and reading, first giving it storage of the size when that changed. False
    // when the size is empty or the context has no framebuffer objects.
    bool Bind(int width, int height);
    // Copies the colour buffer into the image.
    void ReadBack();
    // Frees the GL objects; the owning context must be current.
    void DeleteObjects();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Width × height pixels 0xAARRGGBB, top row first: the layout of a 32-bit Qt image.
    const std::vector<uint32_t>& Image() const { return m_image; }

private:
    uint32_t m_framebuffer = 0;
    uint32_t m_colour = 0;
    uint32_t m_depthStencil = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_image;
};
