#pragma once

#include "engine/GLContext.h"

#include <cstdint>
#include <ostream>
#include <vector>

struct Rgba
{
    uint8_t r, g, b, a;

    bool operator==(const Rgba& other) const = default;
};

void PrintTo(const Rgba& colour, std::ostream* out);

// The opaque colours the drawing tests paint and look for.
constexpr Rgba BLACK = {0, 0, 0, 255};
constexpr Rgba WHITE = {255, 255, 255, 255};
constexpr Rgba RED = {255, 0, 0, 255};
constexpr Rgba GREEN = {0, 255, 0, 255};
constexpr Rgba BLUE = {0, 0, 255, 255};
constexpr Rgba YELLOW = {255, 255, 0, 255};
constexpr Rgba MAGENTA = {255, 0, 255, 255};

// A GL context for a test, without any display: an EGL surface-less context of the GL layer (Mesa's
// llvmpipe, compatibility profile) drawing into a framebuffer object of the given size. It is current
// on the calling thread after construction; like every context of the layer it shares lists with the
// process's shared context. Include "engine/GLEntryPoints.h" for the GL functions.
class GLTestContext
{
public:
    explicit GLTestContext(int width = 64, int height = 64, uint32_t flags = 0);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    qe_gl_context_descriptor_s* descriptor() const { return m_descriptor; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Makes this context current again (with its framebuffer bound); false when EGL refuses.
    bool makeCurrent();
    // The pixel at (x, y) of the framebuffer bound now, in GL window coordinates (origin bottom-left).
    Rgba pixel(int x, int y) const;
    // Every pixel of the framebuffer, bottom row first.
    std::vector<Rgba> pixels() const;

private:
    int m_width;
    int m_height;
    qe_gl_context_descriptor_s* m_descriptor;
};
