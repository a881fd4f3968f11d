/*
 * Wraps a surface-less context of the GL layer. Construction requests one of the given size and
 * destruction releases it. The readers copy RGBA bytes from whatever framebuffer is bound when
 * they are called.
 */
#include "tests/support/GLTestContext.h"

#include "engine/GLEntryPoints.h"

void PrintTo(const Rgba& colour, std::ostream* out)
{
    *out << "rgba(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ", "
         << int(colour.a) << ")";
}

GLTestContext::GLTestContext(int width, int height, uint32_t flags) : m_width(width), m_height(height)
{
    qe_gl_context_params_s request{};
    request.size = Vector(static_cast<float>(width), static_cast<float>(height), 0.0f);
    request.flags = flags;
    m_descriptor = qe_gl_create_surfaceless_context(&request);
}

GLTestContext::~GLTestContext()
{
    qe_gl_destroy_context(m_descriptor);
}

bool GLTestContext::makeCurrent()
{
    return qe_gl_make_current(m_descriptor);
}

Rgba GLTestContext::pixel(int x, int y) const
{
    Rgba colour{};
    // GL_RGBA with unsigned bytes writes four bytes, which land in r, g, b and a in that order.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &colour);
    return colour;
}

std::vector<Rgba> GLTestContext::pixels() const
{
    // The vector is sized before the read because glReadPixels fills storage the caller provides;
    // a 64 × 64 context needs 4096 entries.
    std::vector<Rgba> all(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    return all;
}
