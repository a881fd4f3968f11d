/*
 * Tests the qe_gl context layer on surfaceless EGL contexts made through GLTestContext. The tests
 * cover objects shared between contexts, the pixel projection, the read-back image and its
 * orientation, and frame sets that delay showing until the outermost set ends. Further tests cover
 * which thread may hold a context and what is current after a destroy. Others cover the reuse of a
 * closed view's context, which must reach the next view at its defaults or not at all. ReadState
 * and DirtyState work as a pair: one changes everything the other snapshots, so a reused context
 * can be compared entry by entry with a fresh one.
 */
#include "engine/GLEntryPoints.h"

#include "engine/GLContext.h"
#include "engine/GLFramebuffer.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/GLTestContext.h"

#include <EGL/egl.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace
{
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// The read-back image's pixels, 0xAARRGGBB, of an opaque colour.
uint32_t ImagePixel(const Rgba& colour)
{
    // For example, kGreen gives 0xFF00FF00.
    return 0xFF000000u | uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b;
}

GLuint MakeRedTexture()
{
    // Four texels of opaque red, for a 2×2 texture.
    const uint8_t texels[4][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Makes sure the upload has finished before another context draws from the texture.
    glFinish();
    return texture;
}

// Draws the texture over the whole target with the projections left as they are (identity).
void DrawTexturedQuad(GLuint texture)
{
    // Texturing is switched off again at the end, so later drawing in the same context is
    // untextured.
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

// The state a view may change and expects to find at its defaults in a context it is given, read back
// as numbers: name and values of each query.
using StateSnapshot = std::vector<std::pair<std::string, std::vector<double>>>;

// The entries come in a fixed order, so two snapshots compare by index.
StateSnapshot ReadState()
{
    struct Query
    {
        const char* name;
        GLenum parameter;
        int values;
    };
    static const GLenum kCapabilities[] = {
        GL_TEXTURE_2D,          GL_BLEND,          GL_DEPTH_TEST,   GL_CULL_FACE,
        GL_ALPHA_TEST,          GL_LIGHTING,       GL_LIGHT0,       GL_FOG,
        GL_POLYGON_OFFSET_FILL, GL_LINE_STIPPLE,   GL_SCISSOR_TEST, GL_STENCIL_TEST,
        GL_TEXTURE_GEN_S,       GL_COLOR_MATERIAL, GL_VERTEX_ARRAY, GL_COLOR_ARRAY,
        GL_TEXTURE_COORD_ARRAY,
    };
    static const Query kQueries[] = {
        {"GL_BLEND_SRC", GL_BLEND_SRC, 1},
        {"GL_BLEND_DST", GL_BLEND_DST, 1},
        {"GL_DEPTH_FUNC", GL_DEPTH_FUNC, 1},
        {"GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, 1},
        {"GL_COLOR_WRITEMASK", GL_COLOR_WRITEMASK, 4},
        {"GL_COLOR_CLEAR_VALUE", GL_COLOR_CLEAR_VALUE, 4},
        {"GL_CURRENT_COLOR", GL_CURRENT_COLOR, 4},
        {"GL_CURRENT_TEXTURE_COORDS", GL_CURRENT_TEXTURE_COORDS, 4},
        {"GL_CURRENT_SECONDARY_COLOR", GL_CURRENT_SECONDARY_COLOR, 4},
        {"GL_CURRENT_NORMAL", GL_CURRENT_NORMAL, 3},
        {"GL_CURRENT_RASTER_POSITION", GL_CURRENT_RASTER_POSITION, 4},
        {"GL_CURRENT_RASTER_COLOR", GL_CURRENT_RASTER_COLOR, 4},
        {"GL_LINE_WIDTH", GL_LINE_WIDTH, 1},
        {"GL_POINT_SIZE", GL_POINT_SIZE, 1},
        {"GL_POLYGON_MODE", GL_POLYGON_MODE, 2},
        {"GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, 1},
        {"GL_FRONT_FACE", GL_FRONT_FACE, 1},
        {"GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, 1},
        {"GL_ALPHA_TEST_REF", GL_ALPHA_TEST_REF, 1},
        {"GL_SHADE_MODEL", GL_SHADE_MODEL, 1},
        {"GL_POLYGON_OFFSET_FACTOR", GL_POLYGON_OFFSET_FACTOR, 1},
        {"GL_POLYGON_OFFSET_UNITS", GL_POLYGON_OFFSET_UNITS, 1},
        {"GL_LINE_STIPPLE_PATTERN", GL_LINE_STIPPLE_PATTERN, 1},
        {"GL_STENCIL_FUNC", GL_STENCIL_FUNC, 1},
        {"GL_STENCIL_FAIL", GL_STENCIL_FAIL, 1},
        {"GL_MATRIX_MODE", GL_MATRIX_MODE, 1},
        {"GL_MODELVIEW_MATRIX", GL_MODELVIEW_MATRIX, 16},
        {"GL_PROJECTION_MATRIX", GL_PROJECTION_MATRIX, 16},
        {"GL_MODELVIEW_STACK_DEPTH", GL_MODELVIEW_STACK_DEPTH, 1},
        {"GL_PROJECTION_STACK_DEPTH", GL_PROJECTION_STACK_DEPTH, 1},
        {"GL_ACTIVE_TEXTURE", GL_ACTIVE_TEXTURE, 1},
        {"GL_CLIENT_ACTIVE_TEXTURE", GL_CLIENT_ACTIVE_TEXTURE, 1},
        {"GL_CURRENT_PROGRAM", GL_CURRENT_PROGRAM, 1},
        {"GL_ARRAY_BUFFER_BINDING", GL_ARRAY_BUFFER_BINDING, 1},
        {"GL_ELEMENT_ARRAY_BUFFER_BINDING", GL_ELEMENT_ARRAY_BUFFER_BINDING, 1},
        {"GL_PIXEL_PACK_BUFFER_BINDING", GL_PIXEL_PACK_BUFFER_BINDING, 1},
        {"GL_VERTEX_ARRAY_BINDING", GL_VERTEX_ARRAY_BINDING, 1},
        {"GL_RENDERBUFFER_BINDING", GL_RENDERBUFFER_BINDING, 1},
        {"GL_PACK_ALIGNMENT", GL_PACK_ALIGNMENT, 1},
        {"GL_UNPACK_ALIGNMENT", GL_UNPACK_ALIGNMENT, 1},
        {"GL_LIGHT_MODEL_AMBIENT", GL_LIGHT_MODEL_AMBIENT, 4},
        {"GL_FOG_MODE", GL_FOG_MODE, 1},
        {"GL_ATTRIB_STACK_DEPTH", GL_ATTRIB_STACK_DEPTH, 1},
        {"GL_CLIENT_ATTRIB_STACK_DEPTH", GL_CLIENT_ATTRIB_STACK_DEPTH, 1},
    };
    // Of each of the first two texture units.
    static const Query kUnitQueries[] = {
        {"GL_TEXTURE_MATRIX", GL_TEXTURE_MATRIX, 16},
        {"GL_TEXTURE_STACK_DEPTH", GL_TEXTURE_STACK_DEPTH, 1},
        {"GL_TEXTURE_BINDING_2D", GL_TEXTURE_BINDING_2D, 1},
    };

    StateSnapshot state;
    auto read = [&state](const Query& query)
    {
        // Sixteen slots hold the largest query, a matrix, and the -12345 fill shows up wherever
        // the query writes nothing. The vector is then cut to the query's own count.
        std::vector<GLdouble> values(16, -12345.0);
        glGetDoublev(query.parameter, values.data());
        values.resize(static_cast<size_t>(query.values));
        state.emplace_back(query.name, std::move(values));
    };
    for (GLenum capability : kCapabilities)
        state.emplace_back("enabled " + std::to_string(capability),
                           std::vector<double>{glIsEnabled(capability) ? 1.0 : 0.0});
    for (const Query& query : kQueries)
        read(query);
    // GL_ACTIVE_TEXTURE was already read above, before this loop switches units. Unit 0 is made
    // active again at the end.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1})
    {
        glActiveTexture(unit);
        for (const Query& query : kUnitQueries)
            read(query);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        state.emplace_back("GL_TEXTURE_ENV_MODE", std::vector<double>{static_cast<double>(mode)});
    }
    glActiveTexture(GL_TEXTURE0);
    GLfloat diffuse[4] = {};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    state.emplace_back("GL_LIGHT0 GL_DIFFUSE", std::vector<double>(diffuse, diffuse + 4));
    return state;
}

// Changes everything ReadState reads, some of it under a pushed attribute group that does not hold it.
void DirtyState(GLuint texture)
{
    // The array is static because the vertex pointer remains in the client state after the
    // function returns.
    static const GLfloat kVertices[] = {0, 0, 1, 0, 1, 1};
    for (GLenum capability : {GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_ALPHA_TEST,
                              GL_LIGHTING, GL_LIGHT0, GL_FOG, GL_POLYGON_OFFSET_FILL, GL_LINE_STIPPLE,
                              GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_GEN_S, GL_COLOR_MATERIAL})
        glEnable(capability);
    // GL_ENABLE_BIT does not hold the line width, and the pixel-store group does not hold the
    // vertex pointer, so both changes survive the pops; only the stack depth returns to zero.
    glPushAttrib(GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glLineWidth(4.0f);
    glVertexPointer(2, GL_FLOAT, 0, kVertices);
    glPopClientAttrib();
    glPopAttrib();
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glSecondaryColor3f(0.5f, 0.5f, 0.5f);
    glNormal3f(1.0f, 0.0f, 0.0f);
    glPointSize(5.0f);
    glRasterPos2f(0.5f, 0.5f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glTexCoord2f(0.5f, 0.25f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glAlphaFunc(GL_GREATER, 0.5f);
    glShadeModel(GL_FLAT);
    glPolygonOffset(1.0f, 2.0f);
    glLineStipple(2, 0x0F0F);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, ambient);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, kVertices);
    glClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    // The buffers, vertex array, renderbuffer and program are left bound and never deleted. The
    // element buffer is bound after the vertex array because that binding belongs to the vertex
    // array.
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[1]);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const char* source = "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }";
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    glUseProgram(program);

    // On both units the texture is bound, the env mode becomes GL_REPLACE, and the texture matrix
    // is scaled on a pushed stack, which leaves each texture stack at depth 2.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1})
    {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glScalef(2.0f, 2.0f, 2.0f);
    }
    // This leaves the projection and modelview stacks pushed and the matrix mode at GL_TEXTURE,
    // all of which ReadState reads back.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glOrtho(0, 10, 0, 10, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1.0f, 2.0f, 3.0f);
    glPushMatrix();
    glRotatef(30.0f, 0, 0, 1);
    glMatrixMode(GL_TEXTURE);
}

// A white triangle over the lower-left half of the target, in the state the context is in.
void DrawTriangle()
{
    // The target is cleared first, so each call's pixels depend only on the state; glFinish
    // completes the drawing before it is read back.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(-1, 1);
    glEnd();
    glFinish();
}

// A red band over pixel-space rows 0 and 1 of an 8×8 view.
void PaintTopBand()
{
    glColor3f(1.0f, 0.0f, 0.0f);
    // Under the layer's pixel projection this covers columns 0 to 7 and rows 0 and 1.
    glRecti(0, 0, 8, 2);
}
} // namespace

TEST(GLContext, TextureMadeInOneContextIsDrawnFromAnother)
{
    GLTestContext maker(16, 16);
    const GLuint texture = MakeRedTexture();

    // The texture was made in the other context; only sharing between contexts makes it exist and
    // draw here.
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
    // Without flags, pixel row 0 lands on GL row 7, the top; with QE_GL_FLAG_Y_UP it lands on row
    // 0. A further bit set beside that flag changes nothing.
    for (const Case& c : {Case{0, 7, 0}, Case{QE_GL_FLAG_Y_UP, 0, 7}, Case{QE_GL_FLAG_Y_UP | 0x1, 0, 7}})
    {
        SCOPED_TRACE(c.flags);
        GLTestContext view(8, 8, c.flags);
        // qe_gl_render_frame calls this paint function to draw the frame.
        view.descriptor()->paint = PaintTopBand;
        qe_gl_render_frame(view.descriptor());
        EXPECT_EQ(view.pixel(4, c.redRow), kRed);
        EXPECT_EQ(view.pixel(4, c.blackRow), kBlack);
    }
}

TEST(GLContext, FrameWithoutPaintCallbackStillClearsAndSwaps)
{
    GLTestContext view(4, 3);
    // A new view has no paint callback, and the frame is still cleared, to the current clear
    // colour, and swapped.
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
        for (uint32_t pixel : framebuffer.Image())
            EXPECT_EQ(pixel, ImagePixel(colour));
    }
}

TEST(GLContext, ImageIsTopRowFirstAndFollowsResize)
{
    GLTestContext view(8, 8);
    view.descriptor()->paint = PaintTopBand;
    // The new size takes effect at the next frame: the image becomes 8×4, its index 0 is the
    // top-left red pixel, and index 8 × 3 = 24 starts the bottom row, which is black.
    view.descriptor()->size = Vector(8, 4, 0);
    qe_gl_render_frame(view.descriptor());
    const CGLFramebuffer& framebuffer = *view.descriptor()->framebuffer;
    ASSERT_EQ(framebuffer.Width(), 8);
    ASSERT_EQ(framebuffer.Height(), 4);
    EXPECT_EQ(framebuffer.Image()[0], 0xFFFF0000u);
    EXPECT_EQ(framebuffer.Image()[8 * 3], 0xFF000000u);
}

TEST(GLContext, FramesOfASetAreShownWhenTheOutermostSetEnds)
{
    GLTestContext first(4, 3);
    GLTestContext second(4, 3);
    const CGLFramebuffer& firstImage = *first.descriptor()->framebuffer;
    const CGLFramebuffer& secondImage = *second.descriptor()->framebuffer;
    auto clearTo = [](GLTestContext& view, const Rgba& colour)
    {
        ASSERT_TRUE(view.makeCurrent());
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
    };

    // The set is opened twice, so the first end only closes the inner set.
    qe_gl_begin_frame_set();
    qe_gl_begin_frame_set();
    clearTo(first, kBlue);
    qe_gl_render_frame(first.descriptor());
    clearTo(second, kGreen);
    qe_gl_render_frame(second.descriptor());
    // The first view drawn again: its later frame is the one shown.
    clearTo(first, kRed);
    qe_gl_render_frame(first.descriptor());
    // A view made and closed inside the set is forgotten with it.
    qe_gl_context_params_s request{};
    request.size = Vector(4, 3, 0);
    qe_gl_context_descriptor_s* closed = qe_gl_create_surfaceless_context(&request);
    qe_gl_render_frame(closed);
    qe_gl_destroy_context(closed);
    qe_gl_end_frame_set();
    // After the inner end the images still show earlier frames.
    EXPECT_NE(firstImage.Image().front(), ImagePixel(kRed)) << "shown before the outermost set ended";
    EXPECT_NE(secondImage.Image().front(), ImagePixel(kGreen)) << "shown before the outermost set ended";

    qe_gl_end_frame_set();
    for (uint32_t pixel : firstImage.Image())
        EXPECT_EQ(pixel, ImagePixel(kRed));
    for (uint32_t pixel : secondImage.Image())
        EXPECT_EQ(pixel, ImagePixel(kGreen));
    // The view drawn last is current, as after frames drawn one by one.
    EXPECT_EQ(eglGetCurrentContext(), first.descriptor()->context);

    // Outside a set a frame is shown at once; an end without a begin changes nothing.
    qe_gl_end_frame_set();
    clearTo(second, kBlue);
    qe_gl_render_frame(second.descriptor());
    EXPECT_EQ(secondImage.Image().back(), ImagePixel(kBlue));
}

TEST(GLContext, AnotherThreadTakesTheContextOnlyAfterRelease)
{
    // The scope gives the layer's console log a directory, so that the refusal can be read back.
    AppDirectoryScope app; // the refused attempt is logged
    GLTestContext context(4, 4);
    qe_gl_context_descriptor_s* descriptor = context.descriptor();

    bool takenWhileHeld = true;
    // The main thread still holds the context that GLTestContext made current, so the other
    // thread's attempt fails.
    std::thread([&] { takenWhileHeld = qe_gl_make_current(descriptor); }).join();
    EXPECT_FALSE(takenWhileHeld);
    EXPECT_NE(app.read("conlog.txt").find("eglMakeCurrent failed"), std::string::npos);

    // The context is released on this thread first; only then can the other thread take it.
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
    // The context can be taken back here because the thread released it, and what that thread drew
    // is still there.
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
    // Destroying the current view leaves no context current, even though another view is still
    // alive.
    qe_gl_destroy_context(view);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    // Destroying a context that is not current keeps the current one.
    view = qe_gl_create_surfaceless_context(&request);
    ASSERT_TRUE(other.makeCurrent());
    qe_gl_destroy_context(view);
    EXPECT_EQ(eglGetCurrentContext(), other.descriptor()->context);
}

TEST(GLContext, AHandedBackContextComesToTheNextViewAsIfNew)
{
    // More views than the layer keeps contexts idle for, so that the last one's context is new.
    std::vector<std::unique_ptr<GLTestContext>> others;
    // All twelve views stay alive, each holding its context, until the end of the test.
    for (int i = 0; i < 12; ++i)
        others.push_back(std::make_unique<GLTestContext>(4, 4));
    GLTestContext fresh(8, 8);
    // The entry points are loaded while the fresh context is current, before its state is read.
    qe_gl_load_entry_points();
    const StateSnapshot freshState = ReadState();
    DrawTriangle();
    const std::vector<Rgba> freshPixels = fresh.pixels();
    const GLuint texture = MakeRedTexture();

    EGLContext handedBack = EGL_NO_CONTEXT;
    {
        GLTestContext dirty(8, 8);
        DirtyState(texture);
        DrawTriangle();
        // The dirty view closes at the brace, which hands its context back to the layer.
        handedBack = dirty.descriptor()->context;
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    // The next view must receive exactly the closed view's context, and must find it in the same
    // state and drawing the same pixels as a fresh one.
    GLTestContext next(8, 8);
    ASSERT_EQ(next.descriptor()->context, handedBack) << "the closed view's context was not kept";
    const StateSnapshot nextState = ReadState();
    ASSERT_EQ(nextState.size(), freshState.size());
    for (size_t i = 0; i < freshState.size(); ++i)
        EXPECT_EQ(nextState[i].second, freshState[i].second) << freshState[i].first;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    DrawTriangle();
    EXPECT_EQ(next.pixels(), freshPixels);
    glDeleteTextures(1, &texture);
}

TEST(GLContext, AContextInAnUnknownStateIsNotHandedOn)
{
    GLTestContext keeper(4, 4);
    // A view that left an attribute group pushed: its state cannot be trusted to unwind.
    {
        GLTestContext view(4, 4);
        // The push is never popped; depth 1 rather than 2, and blending off, show that the next
        // view did not inherit this state.
        glPushAttrib(GL_ENABLE_BIT);
        glEnable(GL_BLEND);
    }
    {
        GLTestContext next(4, 4);
        GLint depth = 0;
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1); // the layer's own record of a new context's state
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }

    qe_gl_context_params_s request{};
    request.size = Vector(4, 4, 0);
    qe_gl_context_descriptor_s* held = qe_gl_create_surfaceless_context(&request);
    const EGLContext heldContext = held->context;
    // The context is released here so that the holder thread can make it current.
    qe_gl_release_current();

    std::mutex lock;
    std::condition_variable changed;
    bool taken = false;
    bool closed = false;
    // The holder takes the context, reports whether it succeeded, and keeps it until the main
    // thread sets closed.
    std::thread holder(
        [&]
        {
            const bool current = qe_gl_make_current(held);
            std::unique_lock<std::mutex> guard(lock);
            taken = current;
            changed.notify_all();
            changed.wait(guard, [&] { return closed; });
            qe_gl_release_current();
        });
    {
        std::unique_lock<std::mutex> guard(lock);
        // The wait is capped at 30 seconds, so a failed take ends in the assert below.
        changed.wait_for(guard, std::chrono::seconds(30), [&] { return taken; });
    }
    ASSERT_TRUE(taken);
    // The view closes while another thread still draws with its context: that context must not go to
    // the next view, which could not make it current.
    qe_gl_destroy_context(held);
    {
        GLTestContext next(4, 4);
        // The next view gets some other context, and that context is current.
        EXPECT_NE(next.descriptor()->context, heldContext);
        EXPECT_EQ(eglGetCurrentContext(), next.descriptor()->context);
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        // closed is set under the lock so the holder's wait sees it; the holder is then woken and
        // joined.
        closed = true;
    }
    changed.notify_all();
    holder.join();
}

// Run in a fresh process: these are about the first context the process makes.
TEST(GLContext, FirstContextIsSharedAndOutlivesItsView)
{
    // EXPECT_EXIT runs the block in a child process, where this is the first context ever made.
    // The child exits with 0 only if no shared context existed before it, and if the first view's
    // texture is seen later by another view and then by the shared context, after the view itself
    // was destroyed.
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
    // Asking for a window context where no windowing system exists ends the process; the exit
    // status keeps only the low eight bits, so 666 is seen as 154.
    EXPECT_EXIT(
        {
            AppDirectoryScope app;
            qe_gl_context_params_s request{};
            request.size = Vector(64, 64, 0);
            qe_gl_create_context(&request);
        },
        testing::ExitedWithCode(666 & 0xFF), "");
}
