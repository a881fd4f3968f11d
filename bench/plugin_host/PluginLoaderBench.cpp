#include "BuildPaths.h"
#include "core/AppFiles.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/PluginLoader.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
// Start-up cost of the plug-in loader: a program folder with that many map plug-ins that save, load
// and draw, each loaded, given its Export and Import items and serializers, and unloaded again.
void BM_LoadAndUnloadPlugins(benchmark::State& state)
{
    TempDir folder;
    std::filesystem::create_directories(folder.file("plugins"));
    for (int64_t i = 0; i < state.range(0); ++i)
        std::filesystem::copy_file(BENCH_MAP_PLUGIN, folder.file("plugins/map" + std::to_string(i) + ".so"));
    const std::string previous = QTE_GetAppDirectory();
    QTE_SetAppDirectory(folder.path());
    QTE_InitSerializers();

    for (auto _ : state)
    {
        QTE_LoadAllPlugins();
        QTE_FreeSerializers();
        QTE_UnloadAllPlugins();
        state.PauseTiming();
        QTE_InitSerializers();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));

    QTE_FreeSerializers();
    QTE_SetAppDirectory(previous);
}
BENCHMARK(BM_LoadAndUnloadPlugins)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
} // namespace
