// Loading a compiled map: a generated world of 20,000 four-sided faces with 3 x 3 light blocks, as a
// whole and its lightmap atlas alone.

#include "engine/GLEntryPoints.h"

#include "engine/GLContext.h"
#include "plugins/Pavrel/BspRecords.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/HL1Bsp.h"
#include "plugins/Pavrel/LightDataLoader.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t FACES = 20000;

// A GL context current for the benchmark's life.
struct BenchContext
{
    BenchContext()
    {
        qe_gl_context_params_s request{};
        descriptor = qe_gl_create_surfaceless_context(&request);
        qe_gl_load_entry_points();
    }
    ~BenchContext() { qe_gl_destroy_context(descriptor); }
    qe_gl_context_descriptor_s* descriptor;
};

// The host's texture slot: every name gets the same 16 x 16 white texture, made once.
void LoadTexture(qte_texture_s* texture)
{
    static PictavoImage image = []
    {
        PictavoImage made{};
        const std::vector<uint8_t> white(16 * 16 * 4, 255);
        glGenTextures(1, &made.texture);
        glBindTexture(GL_TEXTURE_2D, made.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        made.textureWidth = made.textureHeight = 16;
        return made;
    }();
    texture->image = &image;
}

void BM_LoadWorldOf20000Faces(benchmark::State& state)
{
    BenchContext context;
    ReHostInterface host{};
    host.reHost_LoadTexture = LoadTexture;
    RE_KeepHost(&host);
    TempDir dir;
    dir.write("maps/grid.bsp", FloorGridBsp(FACES).build());
    const std::string path = dir.file("maps/grid.bsp");
    int32_t pages = 0;
    for (auto _ : state)
    {
        RE_HL1Bsp world(path.c_str(), "maps/grid.bsp");
        pages = world.LightmapAtlas() ? world.LightmapAtlas()->UploadedPages() : -1;
        benchmark::DoNotOptimize(world.Faces().data());
    }
    state.counters["pages"] = pages;
    RE_KeepHost(nullptr);
}
BENCHMARK(BM_LoadWorldOf20000Faces)->Unit(benchmark::kMillisecond);

// The same blocks placed, filled and uploaded by an atlas of their own.
void BM_AtlasOf20000Blocks(benchmark::State& state)
{
    BenchContext context;
    const std::string lighting(size_t(FACES) * 9 * 3, '\x40');
    re_bsp_texinfo_s info;
    std::vector<re_bsp_face_s> faces(FACES);
    for (int32_t i = 0; i < FACES; ++i)
    {
        faces[size_t(i)].extents[0] = faces[size_t(i)].extents[1] = 32;
        faces[size_t(i)].texinfo = &info;
        faces[size_t(i)].lightOffset = i * 27;
    }
    for (auto _ : state)
    {
        CLightDataLoader atlas(reinterpret_cast<const uint8_t*>(lighting.data()), lighting.size());
        for (re_bsp_face_s& face : faces)
            atlas.AllocBlock(face, &face.lightmapPage);
        atlas.UploadBlock();
        benchmark::DoNotOptimize(atlas.UploadedPages());
    }
}
BENCHMARK(BM_AtlasOf20000Blocks)->Unit(benchmark::kMillisecond);
} // namespace
