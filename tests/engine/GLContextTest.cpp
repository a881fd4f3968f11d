#include "engine/GLEntryPoints.h"

#include "engine/GLContext.h"
#include "engine/GLFramebuffer.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/GLTestContext.h"

#include <EGL/egl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace
{
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

GLuint MakeRedTexture()
{
    const uint8_t texels[4][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glFinish();
    return texture;
}

// Draws the texture over the whole target with the projections left as they are (identity).
void DrawTexturedQuad(GLuint texture)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// A red band over pixel-space rows 0 and 1 of an 8×8 view.
void PaintTopBand()
{
    glColor3f(1.0f, 0.0f, 0.0f);
    glRecti(0, 0, 8, 2);
}
} // namespace

TEST(GLContext, TextureMadeInOneContextIsDrawnFromAnother)
{
    GLTestContext maker(16, 16);
    const GLuint texture = MakeRedTexture();

    GLTestContext drawer(16, 16);
    ASSERT_TRUE(glIsTexture(texture));
    glClear(GL_COLOR_BUFFER_BIT);
    DrawTexturedQuad(texture);
    EXPECT_EQ(drawer.pixel(8, 8), kRed);
    glDeleteTextures(1, &texture);
}

TEST(GLContext, PixelProjectionPutsRowZeroAtTopUnlessYPointsUp)
{
    struct Case
    {
        uint32_t flags;
        int redRow; // GL window row (bottom is 0) where pixel-space row 0 lands
        int blackRow;
    };
    for (const Case& c : {Case{0, 7, 0}, Case{QE_GL_FLAG_Y_UP, 0, 7}, Case{QE_GL_FLAG_Y_UP | 0x1, 0, 7}})
    {
        SCOPED_TRACE(c.flags);
        GLTestContext view(8, 8, c.flags);
        view.descriptor()->paint = PaintTopBand;
        qe_gl_render_frame(view.descriptor());
        EXPECT_EQ(view.pixel(4, c.redRow), kRed);
        EXPECT_EQ(view.pixel(4, c.blackRow), kBlack);
    }
}

TEST(GLContext, FrameWithoutPaintCallbackStillClearsAndSwaps)
{
    GLTestContext view(4, 3);
    ASSERT_EQ(view.descriptor()->paint, nullptr);
    const CGLFramebuffer& framebuffer = *view.descriptor()->framebuffer;
    for (const Rgba& colour : {kBlue, kGreen})
    {
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
        qe_gl_render_frame(view.descriptor());
        EXPECT_EQ(view.pixel(0, 0), colour);
        EXPECT_EQ(view.pixel(3, 2), colour);
        // The swap of a view without a window is the read-back image, 0xAARRGGBB.
        ASSERT_EQ(framebuffer.Image().size(), 12u);
        const uint32_t expected = 0xFF000000u | uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b;
        for (uint32_t pixel : framebuffer.Image())
            EXPECT_EQ(pixel, expected);
    }
}

TEST(GLContext, ImageIsTopRowFirstAndFollowsResize)
{
    GLTestContext view(8, 8);
    view.descriptor()->paint = PaintTopBand;
    view.descriptor()->size = Vector(8, 4, 0);
    qe_gl_render_frame(view.descriptor());
    const CGLFramebuffer& framebuffer = *view.descriptor()->framebuffer;
    ASSERT_EQ(framebuffer.Width(), 8);
    ASSERT_EQ(framebuffer.Height(), 4);
    EXPECT_EQ(framebuffer.Image()[0], 0xFFFF0000u);
    EXPECT_EQ(framebuffer.Image()[8 * 3], 0xFF000000u);
}

TEST(GLContext, AnotherThreadTakesTheContextOnlyAfterRelease)
{
    AppDirectoryScope app; // the refused attempt is logged
    GLTestContext context(4, 4);
    qe_gl_context_descriptor_s* descriptor = context.descriptor();

    bool takenWhileHeld = true;
    std::thread([&] { takenWhileHeld = qe_gl_make_current(descriptor); }).join();
    EXPECT_FALSE(takenWhileHeld);
    EXPECT_NE(app.read("conlog.txt").find("eglMakeCurrent failed"), std::string::npos);

    qe_gl_release_current();
    Rgba seen{};
    std::thread(
        [&]
        {
            ASSERT_TRUE(qe_gl_make_current(descriptor));
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            seen = context.pixel(1, 1);
            qe_gl_release_current();
        })
        .join();
    EXPECT_EQ(seen, kGreen);
    ASSERT_TRUE(context.makeCurrent());
    EXPECT_EQ(context.pixel(1, 1), kGreen);
}

TEST(GLContext, DestroyingCurrentContextLeavesNoneCurrent)
{
    GLTestContext other(4, 4);
    qe_gl_context_params_s request{};
    request.size = Vector(4, 4, 0);
    qe_gl_context_descriptor_s* view = qe_gl_create_surfaceless_context(&request);
    ASSERT_NE(view->context, nullptr);
    qe_gl_destroy_context(view);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    // Destroying a context that is not current keeps the current one.
    view = qe_gl_create_surfaceless_context(&request);
    ASSERT_TRUE(other.makeCurrent());
    qe_gl_destroy_context(view);
    EXPECT_EQ(eglGetCurrentContext(), other.descriptor()->context);
}

// Run in a fresh process: these are about the first context the process makes.
TEST(GLContext, FirstContextIsSharedAndOutlivesItsView)
{
    EXPECT_EXIT(
        {
            const bool sharedBefore = qe_gl_make_shared_current();
            qe_gl_context_params_s request{};
            request.size = Vector(4, 4, 0);
            qe_gl_context_descriptor_s* first = qe_gl_create_surfaceless_context(&request);
            const GLuint texture = MakeRedTexture();
            qe_gl_destroy_context(first);

            bool shares = false;
            {
                GLTestContext later(4, 4);
                shares = glIsTexture(texture);
            }
            const bool sharedAfter = qe_gl_make_shared_current() && glIsTexture(texture);
            std::exit(!sharedBefore && shares && sharedAfter ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(GLContext, RequestWithoutWindowNeedsWindowingSystem)
{
    EXPECT_EXIT(
        {
            AppDirectoryScope app;
            qe_gl_context_params_s request{};
            request.size = Vector(64, 64, 0);
            qe_gl_create_context(&request);
        },
        testing::ExitedWithCode(666 & 0xFF), "");
}
