#include "bench/plugin_host/BenchProgramFolder.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/PluginLoader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
// Start-up cost of the plug-in loader: a program folder with that many map plug-ins that save, load
// and draw, each loaded, given its Export and Import items and serializers, and unloaded again.
void BM_LoadAndUnloadPlugins(benchmark::State& state)
{
    BenchProgramFolder folder;
    if (!folder.IsMade())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (int64_t i = 0; i < state.range(0); ++i)
        std::filesystem::copy_file(BENCH_MAP_PLUGIN,
                                   folder.Path() + "/plugins/map" + std::to_string(i) + ".so");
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
}
BENCHMARK(BM_LoadAndUnloadPlugins)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
} // namespace
