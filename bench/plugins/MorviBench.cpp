// The Quake-family plug-in parsing a generated Quake map of 2,700 brushes and 17,000 faces, with Quake 2
// surface values on every face, and exporting the generated Valve map's records.

#include "bench/plugins/BenchPlugin.h"
#include "bench/plugins/MapExportRecords.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
constexpr int BRUSHES = 2700;
// The 2,300 six-face brushes and 400 eight-face brushes make 13,800 + 3,200 = 17,000 faces.
constexpr int EIGHT_FACE_BRUSHES = 400; // 2,300 x 6 + 400 x 8 = 17,000 faces
// The 150 entities own 600 brushes, so worldspawn gets the other 2,100.
constexpr int BRUSH_ENTITIES = 150;     // entities 1 to 150 own 4 brushes each

std::string QuakeMapText()
{
    // The header comment lines name the game and format of the file.
    std::string text = "// Game: Quake 2\n// Format: Quake2\n";
    char line[512];
    int faces = 0;
    for (int e = 0; e <= BRUSH_ENTITIES; ++e)
    {
        text += e == 0 ? "{\n\"classname\" \"worldspawn\"\n\"sky\" \"unit1_\"\n"
                       : "{\n\"classname\" \"func_wall\"\n";
        // Entity e > 0 gets brushes (e - 1) * 4 to (e - 1) * 4 + 3, while worldspawn, written
        // first, gets brushes 600 to 2699.
        int first = e == 0 ? BRUSH_ENTITIES * 4 : (e - 1) * 4;
        int last = e == 0 ? BRUSHES : first + 4;
        for (int b = first; b < last; ++b)
        {
            text += "{\n";
            // Brushes 0 to 399, all owned by entities 1 to 100, get eight faces; the rest get six.
            int count = b < EIGHT_FACE_BRUSHES ? 8 : 6;
            for (int f = 0; f < count; ++f, ++faces)
            {
                float x = static_cast<float>(b % 100) * 64;
                float y = static_cast<float>(b / 100) * 64 + static_cast<float>(f);
                // Each face line has three points, the texture e1u1/floor<f>, offsets b % 64 and
                // -8, rotation (f * 45) % 360, scales 0.5, and then the surface values 0, f and 0.
                // For example, b = 130 and f = 2 give x = 1920, y = 66, offset 2 and rotation 90.
                snprintf(line, sizeof(line),
                         "( %g %g 0 ) ( %g %g 64 ) ( %g %g 64 ) e1u1/floor%d %d -8 %d 0.5 0.5 0 %d 0\n", x, y,
                         x + 64, y, x, y + 64.5f, f, b % 64, (f * 45) % 360, f);
                text += line;
            }
            text += "}\n";
        }
        text += "}\n";
    }
    // An empty string comes back unless exactly 17,000 faces were written, so changing the
    // constants without keeping that total yields an empty file.
    return faces == 17000 ? text : std::string();
}

void BM_MorviParse(benchmark::State& state)
{
    BenchPlugin plugin("Morvi");
    std::string path = std::string(P_tmpdir) + "/morvi_parse" + std::to_string(getpid()) + ".map";
    std::string text = QuakeMapText();
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
    uint32_t faces = 0;
    for (auto _ : state)
    {
        plugin.table->SI_Load(path.c_str());
        for (int32_t type : {0, 2, 1})
        {
            plugin.table->SI_SetDataType(type);
            DataBlock block{};
            plugin.table->SI_GetData(&block);
            // The face count kept is the one from the last iteration.
            if (type == 0)
                faces = block.bytes / sizeof(ExchangeFace);
        }
    }
    remove(path.c_str());
    state.counters["faces"] = faces;
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_MorviParse)->Unit(benchmark::kMillisecond);

void BM_MorviExport(benchmark::State& state)
{
    BenchPlugin plugin("Morvi");
    MapExportRecords records;
    std::string path = std::string(P_tmpdir) + "/morvi_export" + std::to_string(getpid()) + ".map";
    for (auto _ : state)
        BenchExportMap(plugin.table, path.c_str(), records);
    remove(path.c_str());
}
BENCHMARK(BM_MorviExport)->Unit(benchmark::kMillisecond);
} // namespace
