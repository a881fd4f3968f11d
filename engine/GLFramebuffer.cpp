/*
 * Gives a context without a window a framebuffer object to draw into and a top-down image read
 * back from it. The framebuffer functions are fetched once per process, by the first call that
 * needs them, and only when the context offers GL 3.0 or the framebuffer-object extension. Bind
 * makes or reuses the GL objects for the requested size, ReadBack fills the image from them, and
 * DeleteObjects frees them and empties the image. All three need the owning context to be current.
 */
#include "engine/GLFramebuffer.h"

#include "engine/GLEntryPoints.h"
#include "engine/GLFeatureSet.h"

#include "core/ConsoleOutput.h"

#include <algorithm>

namespace
{
struct FramebufferFunctions
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    bool present = false;
};

// Looked up once, from the first context that binds a framebuffer; every context of the process is
// made by the same driver.
const FramebufferFunctions& Functions()
{
    // A function-local static is initialised once, and C++ makes that initialisation thread-safe.
    // Its result, including a failed lookup, holds for every later call.
    static const FramebufferFunctions functions = []
    {
        FramebufferFunctions f;
        const CGLFeatureSet features = CGLFeatureSet::OfCurrentContext();
        if (!features.Covers("GL_VERSION_3_0") && !features.Covers("GL_ARB_framebuffer_object"))
        {
            QTE_Printf("The GL context offers no framebuffer objects: views without a window stay empty");
            return f;
        }
        qe_gl_fetch(f.genFramebuffers, "glGenFramebuffers");
        qe_gl_fetch(f.deleteFramebuffers, "glDeleteFramebuffers");
        qe_gl_fetch(f.bindFramebuffer, "glBindFramebuffer");
        qe_gl_fetch(f.genRenderbuffers, "glGenRenderbuffers");
        qe_gl_fetch(f.deleteRenderbuffers, "glDeleteRenderbuffers");
        qe_gl_fetch(f.bindRenderbuffer, "glBindRenderbuffer");
        qe_gl_fetch(f.renderbufferStorage, "glRenderbufferStorage");
        qe_gl_fetch(f.framebufferRenderbuffer, "glFramebufferRenderbuffer");
        qe_gl_fetch(f.checkFramebufferStatus, "glCheckFramebufferStatus");
        // Any missing entry point leaves present false, so Bind always refuses instead of calling
        // through a null pointer.
        f.present = f.genFramebuffers && f.deleteFramebuffers && f.bindFramebuffer && f.genRenderbuffers &&
                    f.deleteRenderbuffers && f.bindRenderbuffer && f.renderbufferStorage &&
                    f.framebufferRenderbuffer && f.checkFramebufferStatus;
        return f;
    }();
    return functions;
}
} // namespace

bool CGLFramebuffer::Bind(int width, int height)
{
    const FramebufferFunctions& gl = Functions();
    if (!gl.present || width <= 0 || height <= 0)
        return false;
    // When the size is unchanged, the existing storage is bound again and the image keeps its last
    // contents.
    if (m_framebuffer && width == m_width && height == m_height)
    {
        gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        return true;
    }

    // The old objects go first, so a resize never keeps renderbuffers of the previous size. This
    // also zeroes the size, which stays zero if the new objects turn out incomplete.
    DeleteObjects();
    gl.genFramebuffers(1, &m_framebuffer);
    gl.genRenderbuffers(1, &m_colour);
    gl.genRenderbuffers(1, &m_depthStencil);
    gl.bindRenderbuffer(GL_RENDERBUFFER, m_colour);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    // Unbinding the renderbuffer leaves no renderbuffer binding behind for later GL code. The
    // framebuffer stays bound for drawing on success.
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        QTE_Printf("Framebuffer object of %dx%d is incomplete", width, height);
        DeleteObjects();
        return false;
    }
    // The size is recorded only once the framebuffer is complete, so a failed size is tried again
    // on the next Bind.
    m_width = width;
    m_height = height;
    m_image.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return true;
}

void CGLFramebuffer::ReadBack()
{
    if (!m_framebuffer)
        return;
    // Reads from the framebuffer bound last, which is this one after Bind. With BGRA and
    // UNSIGNED_INT_8_8_8_8_REV, each pixel arrives as one native 0xAARRGGBB word.
    glReadPixels(0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, m_image.data());
    // GL's rows run bottom-up; the image's run top-down.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(m_image.begin() + top * m_width, m_image.begin() + (top + 1) * m_width,
                         m_image.begin() + bottom * m_width);
}

void CGLFramebuffer::DeleteObjects()
{
    // A framebuffer that was never made, or was already freed, has nothing to delete. This also
    // keeps Functions() from being looked up without a context.
    if (!m_framebuffer)
        return;
    const FramebufferFunctions& gl = Functions();
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &m_framebuffer);
    gl.deleteRenderbuffers(1, &m_colour);
    gl.deleteRenderbuffers(1, &m_depthStencil);
    m_framebuffer = m_colour = m_depthStencil = 0;
    m_width = m_height = 0;
    // The empty image is what the view widget takes as "no frame yet".
    m_image.clear();
}
