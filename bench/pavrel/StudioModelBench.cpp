// Studio models: posing and transforming a model of 64 bones blending four poses over 2,000 vertices,
// on the CPU alone, and the whole draw into a framebuffer of a surface-less GL context.

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/Pavrel/PavrelGL.h"
#include "plugins/Pavrel/StudioModel.h"
#include "tests/support/MdlBuilder.h"
#include "tests/support/TempDir.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr int BONES = 64;
constexpr int COLUMNS = 40;
constexpr int ROWS = 50;

// Every channel of every bone animated over 30 frames, eight keys each.
MdlBuilder::Pose AnimatedPose(int pose)
{
    MdlBuilder::Pose channels(BONES);
    for (int b = 0; b < BONES; ++b)
    {
        for (int c = 0; c < 6; ++c)
        {
            MdlBuilder::Run run{8, 30, {}};
            for (int k = 0; k < 8; ++k)
                run.values.push_back(static_cast<int16_t>((b * 7 + c * 13 + k * 29 + pose * 31) % 200 - 100));
            channels[static_cast<size_t>(b)][static_cast<size_t>(c)] = {run};
        }
    }
    return channels;
}

std::string BenchModel()
{
    MdlBuilder builder;
    for (int b = 0; b < BONES; ++b)
    {
        MdlBuilder::Bone bone;
        // Bones 1 and 2 hang from 0, and 3 and 4 from 1, which makes a binary tree in which every
        // parent's index is below its child's.
        bone.parent = b == 0 ? -1 : (b - 1) / 2;
        bone.value = {1, 0, 0, 0, 0, 0};
        bone.scale = {0.01f, 0.01f, 0.01f, 0.002f, 0.002f, 0.002f};
        builder.bones.push_back(bone);
    }
    MdlBuilder::Sequence sequence;
    sequence.flags = 1;
    sequence.frameCount = 30;
    for (int p = 0; p < 4; ++p)
        sequence.poses.push_back(AnimatedPose(p));
    builder.sequences = {sequence};
    builder.textures = {MdlBuilder::TwoColours(64, 64, {200, 40, 40}, {40, 40, 200})};
    MdlBuilder::Model model;
    MdlBuilder::Mesh mesh;
    for (int r = 0; r < ROWS; ++r)
    {
        for (int c = 0; c < COLUMNS; ++c)
        {
            // The 40 x 50 grid spans x from -1 to 0.95 and y from -1 to 0.96, giving 2,000
            // vertices.
            model.vertices.emplace_back(c * 0.05f - 1.0f, r * 0.04f - 1.0f, 0.0f);
            // The bones cycle through the vertices in order, so vertex 64 goes back to bone 0.
            model.vertexBones.push_back(static_cast<uint8_t>((r * COLUMNS + c) % BONES));
        }
    }
    // This builds 49 strips of 80 vertices each, alternating rows r and r + 1 column by column;
    // each vertex index is row * COLUMNS + column, and the other two values are the column and the
    // row.
    for (int r = 0; r + 1 < ROWS; ++r)
    {
        MdlBuilder::Command strip;
        for (int c = 0; c < COLUMNS; ++c)
        {
            for (int row : {r, r + 1})
                strip.vertices.push_back({static_cast<int16_t>(row * COLUMNS + c), static_cast<int16_t>(c),
                                          static_cast<int16_t>(row)});
        }
        mesh.commands.push_back(strip);
    }
    model.meshes = {mesh};
    builder.bodyParts.push_back({1, {model}});
    return builder.build();
}

qte_entity_render_s Entity()
{
    qte_entity_render_s entity{};
    entity.renderMode = ENTITY_RENDER_TEXTURED;
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, angles), Vector(10, 30, 5));
    return entity;
}

// A fractional frame that walks through the sequence.
float NextFrame(float frame)
{
    // fmod keeps the frame below 29, so 28.9 becomes 29.27 and wraps to 0.27.
    return std::fmod(frame + 0.37f, 29.0f);
}

void BM_PoseAndTransform64Bones4Blends2000Vertices(benchmark::State& state)
{
    TempDir dir;
    dir.write("box.mdl", BenchModel());
    const std::string path = dir.file("box.mdl");
    RE_StudioModel model(path.c_str(), "models/box.mdl");
    // After SkipWithError the benchmark's loop runs no iterations.
    if (!model.Loaded())
        state.SkipWithError("the model did not load");
    qte_entity_render_s entity = Entity();
    float frame = 0.0f;
    for (auto _ : state)
    {
        frame = NextFrame(frame);
        entity.frame = frame;
        model.PoseAndTransform(&entity);
        // Reading the last bone's transform keeps the posing work from being optimised away.
        benchmark::DoNotOptimize(model.BoneTransform(BONES - 1));
    }
}
BENCHMARK(BM_PoseAndTransform64Bones4Blends2000Vertices)->Unit(benchmark::kMicrosecond);

// A compatibility-profile context without a surface, drawing into a 256 x 256 framebuffer.
class SurfacelessContext
{
public:
    SurfacelessContext()
    {
        // The platform display call is an extension fetched at run time; if it is absent, the
        // display stays EGL_NO_DISPLAY.
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        m_display = getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                               : EGL_NO_DISPLAY;
        // Each failure returns early with m_ready still false, and the destructor releases
        // whatever was already made.
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr) ||
            !eglBindAPI(EGL_OPENGL_API))
            return;
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        // No config is needed because the context never gets a surface.
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (m_context == EGL_NO_CONTEXT ||
            !eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context))
            return;
        // The entry points are filled only after the context is current, and the framebuffer calls
        // are checked before use.
        RE_FillGLEntryPoints();
        if (!glGenFramebuffers || !glGenRenderbuffers)
            return;
        glGenRenderbuffers(1, &m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 256, 256);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
        glViewport(0, 0, 256, 256);
        // The context counts as ready only when the framebuffer is complete.
        m_ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~SurfacelessContext()
    {
        // The context is released from the thread before it is destroyed.
        if (m_context != EGL_NO_CONTEXT)
        {
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
        if (m_display != EGL_NO_DISPLAY)
            eglTerminate(m_display);
    }
    bool ready() const { return m_ready; }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    GLuint m_colour = 0;
    GLuint m_framebuffer = 0;
    bool m_ready = false;
};

void BM_DrawOnTheGLContext(benchmark::State& state)
{
    SurfacelessContext gl;
    if (!gl.ready())
    {
        state.SkipWithError("no surface-less GL context");
        return;
    }
    TempDir dir;
    dir.write("box.mdl", BenchModel());
    const std::string path = dir.file("box.mdl");
    // The model is held by pointer so it can be destroyed explicitly, while the context is still
    // current.
    auto model = std::make_unique<RE_StudioModel>(path.c_str(), "models/box.mdl");
    qte_entity_render_s entity = Entity();
    // Texturing is on and the colour is white, so the skin's colours reach the framebuffer
    // unchanged.
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    float frame = 0.0f;
    for (auto _ : state)
    {
        frame = NextFrame(frame);
        entity.frame = frame;
        glClear(GL_COLOR_BUFFER_BIT);
        model->Draw(&entity);
        glFinish();
    }
    model.reset();
}
BENCHMARK(BM_DrawOnTheGLContext)->Unit(benchmark::kMicrosecond);
} // namespace
