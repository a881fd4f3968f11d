// The render engine's game file system: opening a large PACK archive, and listing the models of a game
// with many loose files and two large archives.

#include "plugins/Pavrel/EngineTable.h"
#include "plugins/Pavrel/PakFile.h"
#include "plugins/plugin_api/ReEngineInterface.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const char* const EXTENSIONS[] = {"mdl", "spr", "bsp", "wav", "tga"};

std::string Archive(int entries, const char* prefix)
{
    PakBuilder pak;
    for (int i = 0; i < entries; ++i)
        pak.add(std::string(prefix) + "/f" + std::to_string(i) + "." + EXTENSIONS[i % 5], "x");
    return pak.build();
}

void BM_OpenPackOf10000Entries(benchmark::State& state)
{
    TempDir dir;
    dir.write("big.pak", Archive(10000, "models"));
    const std::string path = dir.file("big.pak");
    for (auto _ : state)
    {
        RE_PakFile pak(path.c_str());
        benchmark::DoNotOptimize(pak.Entries().count);
    }
}
BENCHMARK(BM_OpenPackOf10000Entries)->Unit(benchmark::kMillisecond);

// 5,000 loose files in 50 folders over the base game and the mod, and two archives of 10,000 entries.
void BM_ListModelsOfALargeGame(benchmark::State& state)
{
    TempDir game;
    for (int i = 0; i < 5000; ++i)
    {
        const char* root = i % 2 ? "valve" : "mod";
        game.write(std::string(root) + "/folder" + std::to_string(i % 50) + "/file" + std::to_string(i) +
                       "." + EXTENSIONS[i % 5],
                   "");
    }
    game.write("valve/pak0.pak", Archive(10000, "valve"));
    game.write("mod/pak0.pak", Archive(10000, "mod"));

    ReEngineInterface* engine = nullptr;
    RE_ExchangeInterfaces(&engine, nullptr);
    const qte_re_game_s record = {"Half-Life", game.path().c_str(), "mod", nullptr};
    engine->RE_SetGame(&record);
    int32_t count = 0;
    for (auto _ : state)
    {
        char* names = nullptr;
        count = engine->RE_ListModels(&names);
        engine->RE_FreeList(names);
    }
    state.counters["names"] = count;
    RE_ShutdownEngine();
}
BENCHMARK(BM_ListModelsOfALargeGame)->Unit(benchmark::kMillisecond);
} // namespace
