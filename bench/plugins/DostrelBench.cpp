// The Half-Life v220 plug-in on a generated map of 2,700 brushes, 17,000 faces and 300 entities, loaded
// from the program folder as the editor loads it.

#include "bench/plugins/BenchPlugin.h"
#include "bench/plugins/MapExportRecords.h"
#include "bench/plugins/ValveMapText.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// Puts a per-process file name in the C library's temporary directory.
std::string TempPath(const char* name)
{
    return std::string(P_tmpdir) + "/" + name + std::to_string(getpid()) + ".map";
}

void BM_DostrelParse(benchmark::State& state)
{
    BenchPlugin plugin("Dostrel");
    std::string path = TempPath("dostrel_parse");
    std::string text = ValveMapText();
    // The map text is written once, before timing, so each iteration measures only parsing.
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
    for (auto _ : state)
    {
        // Each iteration parses the whole file again, then fetches the three record blocks.
        plugin.table->SI_Load(path.c_str());
        uint32_t bytes = 0;
        // Block types are fetched in the order 0, 2, 1; their byte sizes are added up so the
        // compiler cannot drop the calls.
        for (int32_t type : {0, 2, 1})
        {
            plugin.table->SI_SetDataType(type);
            DataBlock block{};
            plugin.table->SI_GetData(&block);
            bytes += block.bytes;
        }
        benchmark::DoNotOptimize(bytes);
    }
    remove(path.c_str());
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DostrelParse)->Unit(benchmark::kMillisecond);

void BM_DostrelExport(benchmark::State& state)
{
    BenchPlugin plugin("Dostrel");
    MapExportRecords records;
    std::string path = TempPath("dostrel_export");
    for (auto _ : state)
        BenchExportMap(plugin.table, path.c_str(), records);
    remove(path.c_str());
}
BENCHMARK(BM_DostrelExport)->Unit(benchmark::kMillisecond);
} // namespace
