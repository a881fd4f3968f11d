// The texture plug-ins loaded from the program folder as the editor loads them: Ruvick reading the
// directories of 20 packs of 3,000 entries and decoding a 512x512 miptex, Plendo scanning a tree of
// 5,000 pictures. The host table hands the folder list over in memory and makes no images.

#include "bench/plugins/BenchPlugin.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/WadBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace
{
// The folder list the plug-in reads, every entry for every configuration.
std::vector<std::string> g_listed;

// Builds a new configuration on every call, listing every path in g_listed whatever the file name;
// paths are strdup copies, and the entries and the configuration come from new.
qte_plugin_cfg_s* ReadConfig(const char* fileName)
{
    auto* config = new qte_plugin_cfg_s{};
    snprintf(config->fileName, sizeof(config->fileName), "%s", fileName);
    for (const std::string& path : g_listed)
        config->entries.push_back(new qte_plugin_cfg_entry_s{strdup(path.c_str()), nullptr});
    return config;
}

// Releases exactly what ReadConfig allocated: each path with free, and each entry and the
// configuration with delete.
void FreeConfig(qte_plugin_cfg_s* config)
{
    for (qte_plugin_cfg_entry_s* entry : config->entries)
    {
        free(entry->path);
        delete entry;
    }
    delete config;
}

void Print(const char*, ...) {}
// No game configuration is offered to the plug-in.
const qte_game_cfg_s* CurrentGameConfig()
{
    return nullptr;
}
// Touches the bytes and returns no image, so the plug-in's cost is measured without building any
// picture.
PictavoImage* LoadImage(const char*, const void* data, int32_t size)
{
    benchmark::DoNotOptimize(data);
    benchmark::DoNotOptimize(size);
    return nullptr;
}

// One texture plug-in, unloaded at the end; its categories are built by Init and freed by Shutdown.
class TexturePlugin
{
public:
    // The api table is filled before the plug-in sees it through Init; the four entry points are
    // looked up by symbol name.
    explicit TexturePlugin(const char* name)
    {
        api.pApi_ReadConfig = ReadConfig;
        api.pApi_FreeConfig = FreeConfig;
        api.pApi_Print = Print;
        api.pApi_GetCurrentGameConfig = CurrentGameConfig;
        api.pApi_LoadImage = LoadImage;
        m_handle = BenchOpenPlugin(name);
        Init = reinterpret_cast<Plugin_InitFn>(dlsym(m_handle, "Plugin_Init"));
        Shutdown = reinterpret_cast<Plugin_ShutdownFn>(dlsym(m_handle, "Plugin_Shutdown"));
        GetTexCatList = reinterpret_cast<Plugin_GetTexCatListFn>(dlsym(m_handle, "Plugin_GetTexCatList"));
        LoadTextureImages =
            reinterpret_cast<Plugin_LoadTextureImagesFn>(dlsym(m_handle, "Plugin_LoadTextureImages"));
    }
    ~TexturePlugin() { dlclose(m_handle); }
    TexturePlugin(const TexturePlugin&) = delete;
    TexturePlugin& operator=(const TexturePlugin&) = delete;

    // Textures of all categories.
    int32_t TextureCount()
    {
        int32_t count = 0;
        // Adds up textureCount over every category the plug-in currently lists.
        qte_textures_category_s** categories = GetTexCatList(&count);
        int32_t textures = 0;
        for (int32_t i = 0; i < count; ++i)
            textures += categories[i]->textureCount;
        return textures;
    }

    PluginApi api{};
    Plugin_InitFn Init;
    Plugin_ShutdownFn Shutdown;
    Plugin_GetTexCatListFn GetTexCatList;
    Plugin_LoadTextureImagesFn LoadTextureImages;

private:
    void* m_handle;
};

void BM_RuvickDirectories(benchmark::State& state)
{
    TempDir folder;
    // One 16x16 lump is reused for all 20 * 3,000 = 60,000 entries, which get unique names such as
    // TEX3_17.
    const std::string lump = PatternMiptexLump("x", 16, 16);
    // The list is global and outlives each benchmark, so it is emptied before it is refilled.
    g_listed.clear();
    for (int p = 0; p < 20; ++p)
    {
        WadBuilder pack;
        for (int e = 0; e < 3000; ++e)
            pack.add("TEX" + std::to_string(p) + "_" + std::to_string(e), lump);
        std::string name = "pack" + std::to_string(p) + ".wad";
        folder.write(name, pack.build());
        g_listed.push_back(folder.file(name));
    }
    TexturePlugin plugin("Ruvick");
    for (auto _ : state)
    {
        // Only Init is timed; the count check and Shutdown run paused, and Shutdown frees the
        // categories so the next Init starts over.
        plugin.Init(&plugin.api);
        state.PauseTiming();
        if (plugin.TextureCount() != 60000)
            state.SkipWithError("not every entry became a texture");
        plugin.Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RuvickDirectories)->Unit(benchmark::kMillisecond);

void BM_RuvickMiptex512(benchmark::State& state)
{
    TempDir folder;
    WadBuilder pack;
    pack.add("big", PatternMiptexLump("big", 512, 512));
    folder.write("big.wad", pack.build());
    // Replaces the list from any earlier benchmark with just this one pack.
    g_listed = {folder.file("big.wad")};
    TexturePlugin plugin("Ruvick");
    plugin.Init(&plugin.api);
    int32_t count = 0;
    // Init runs once, outside the loop, so only decoding of the first category's first texture is
    // timed.
    qte_texture_s* texture = plugin.GetTexCatList(&count)[0]->textures.data[0];
    for (auto _ : state)
        plugin.LoadTextureImages(texture, &plugin.api);
    plugin.Shutdown();
}
BENCHMARK(BM_RuvickMiptex512)->Unit(benchmark::kMillisecond);

void BM_PlendoScan5000(benchmark::State& state)
{
    TempDir folder;
    // 50 folders of 100 pictures, two levels deep.
    for (int f = 0; f < 50; ++f)
    {
        // Folder f goes into group f / 10, giving 5 groups of 10 sets with 100 pictures each; for
        // example, f = 37 writes tex/group3/set37/picture0.png, holding the single character x.
        for (int i = 0; i < 100; ++i)
            folder.write("tex/group" + std::to_string(f / 10) + "/set" + std::to_string(f) + "/picture" +
                             std::to_string(i) + ".png",
                         "x");
    }
    // The plug-in is given only the tex root and has to find the 5,000 pictures itself.
    g_listed = {folder.file("tex")};
    TexturePlugin plugin("Plendo");
    for (auto _ : state)
    {
        // Only the scan in Init is timed; checking the count and freeing the result run paused.
        plugin.Init(&plugin.api);
        state.PauseTiming();
        if (plugin.TextureCount() != 5000)
            state.SkipWithError("not every picture became a texture");
        plugin.Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlendoScan5000)->Unit(benchmark::kMillisecond);
} // namespace
