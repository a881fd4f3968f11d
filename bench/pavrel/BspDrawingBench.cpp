// Drawing a compiled map: a generated world of 20,000 four-sided faces filling a 640 x 480 frame, in the
// textured mode (also with the texture changing from face to face), the wireframe mode and through the
// bump program with a deluxe file.

#include "BuildPaths.h"
#include "engine/GLEntryPoints.h"

#include "bench/pavrel/BspBenchSupport.h"
#include "plugins/Pavrel/BspShared.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/HL1Bsp.h"
#include "plugins/Pavrel/ShaderProgram.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/PluginApi.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int32_t FACES = 20000;
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
// FloorGridBsp lays the faces in rows of 256 squares of 32 units.
constexpr float GRID_WIDTH = 256 * 32;
constexpr float GRID_HEIGHT = (FACES + 255) / 256 * 32;

int32_t g_renderMode = 1;
const re_camera_s CAMERA = {Vector(4096, 1264, 1000), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)};

const re_camera_s* GetCamera()
{
    return &CAMERA;
}

int32_t GetRenderMode()
{
    return g_renderMode;
}

void GetViewState(float* frameTime, float* time)
{
    *frameTime = 0.0f;
    *time = 0.0f;
}

// The editor's shader sources, from the source tree's data folder.
char* ReadDataFile(const char* name, int32_t* size)
{
    *size = 0;
    const std::string path = std::string(QTE_SOURCE_DIR) + "/data/" + name;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    fseek(file, 0, SEEK_END);
    const long length = ftell(file);
    fseek(file, 0, SEEK_SET);
    auto* bytes = static_cast<char*>(calloc(size_t(length) + 1, 1));
    *size = int32_t(fread(bytes, 1, size_t(length), file));
    fclose(file);
    return bytes;
}

void FreeDataFile(void* bytes)
{
    free(bytes);
}

// "bump.tga" as the program data holds it: flat.
PictavoImage* LoadFlatBump(const char*, const void*, int32_t)
{
    static PictavoImage image = []
    {
        PictavoImage made{};
        const uint8_t flat[4] = {128, 128, 255, 255};
        glGenTextures(1, &made.texture);
        glBindTexture(GL_TEXTURE_2D, made.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, flat);
        made.textureWidth = made.textureHeight = 1;
        return made;
    }();
    return &image;
}

void FreeNothing(PictavoImage*) {}

// A 640 x 480 frame buffer over the whole grid, seen from above.
struct Frame
{
    Frame()
    {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, WIDTH, HEIGHT);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, WIDTH, HEIGHT);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        glViewport(0, 0, WIDTH, HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, GRID_WIDTH, 0, GRID_HEIGHT, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
    }
    ~Frame()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteFramebuffers(1, &framebuffer);
    }
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {};
};

// A hash of the frame's pixels, to tell whether a change of the drawing changed the picture.
uint32_t FrameHash()
{
    std::vector<uint8_t> pixels(size_t(WIDTH) * HEIGHT * 4);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    uint32_t hash = 2166136261u;
    for (uint8_t byte : pixels)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

// One frame of the world per iteration, in the render mode; with a deluxe file beside the map when
// bumped.
void DrawWorldFrames(benchmark::State& state, int32_t mode, bool bumped, bool alternating = false)
{
    BenchContext context;
    PluginApi api{};
    api.pApi_ReadFile = ReadDataFile;
    api.pApi_FreeFile = FreeDataFile;
    api.pApi_LoadImage = LoadFlatBump;
    api.pApi_FreeImage = FreeNothing;
    api.reHost.reHost_GetCamera = GetCamera;
    api.reHost.reHost_GetRenderMode = GetRenderMode;
    api.reHost.reHost_GetViewState = GetViewState;
    api.reHost.reHost_LoadTexture = BenchLoadTexture;
    MapPlugin_KeepApi(&api);
    RE_KeepHost(&api.reHost);
    TempDir dir;
    const qte_re_game_s game = {"Half-Life", dir.path().c_str(), "valve", nullptr};
    RE_SelectGame(&game);

    BspBuilder bsp = FloorGridBsp(FACES);
    if (alternating)
    {
        // Every other face of a second texture: no two faces in a row share their binds.
        bsp.miptex.push_back(MiptexHeader("floor2", 32, 32));
        const auto second = static_cast<int16_t>(bsp.addTexinfo(Vector(1, 0, 0), Vector(0, -1, 0), 1));
        for (size_t i = 1; i < bsp.faces.size(); i += 2)
            bsp.faces[i].texinfo = second;
    }
    dir.write("maps/grid.bsp", bsp.build());
    if (bumped)
    {
        std::string directions;
        for (int32_t i = 0; i < FACES * 9; ++i)
            directions += "\x80\x80\xff";
        dir.write("maps/grid.dlit", DeluxeFile(directions));
    }
    {
        RE_HL1Bsp world(dir.file("maps/grid.bsp").c_str(), "maps/grid.bsp");
        Frame frame;
        g_renderMode = mode;
        RE_BeginFrame();
        // The first frame builds the driver's programs for the state drawn.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world.DrawWorld();
        state.counters["picture"] = double(FrameHash());
        for (auto _ : state)
        {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            world.DrawWorld();
            glFinish();
        }
        // Whether the frames went through the program.
        state.counters["program"] =
            world.DeluxeAtlas() && RE_BspProgram() && RE_BspProgram()->Program() ? 1 : 0;
    }
    RE_ForgetBspShared();
    RE_DestroyContexts();
    RE_KeepHost(nullptr);
    MapPlugin_KeepApi(nullptr);
}

void BM_DrawWorldOf20000FacesTextured(benchmark::State& state)
{
    DrawWorldFrames(state, 1, false);
}
BENCHMARK(BM_DrawWorldOf20000FacesTextured)->Unit(benchmark::kMillisecond);

void BM_DrawWorldOf20000FacesTexturesAlternating(benchmark::State& state)
{
    DrawWorldFrames(state, 1, false, true);
}
BENCHMARK(BM_DrawWorldOf20000FacesTexturesAlternating)->Unit(benchmark::kMillisecond);

void BM_DrawWorldOf20000FacesWireframe(benchmark::State& state)
{
    DrawWorldFrames(state, 5, false);
}
BENCHMARK(BM_DrawWorldOf20000FacesWireframe)->Unit(benchmark::kMillisecond);

void BM_DrawWorldOf20000FacesBumped(benchmark::State& state)
{
    DrawWorldFrames(state, 1, true);
}
BENCHMARK(BM_DrawWorldOf20000FacesBumped)->Unit(benchmark::kMillisecond);
} // namespace
