// The Half-Life v220 plug-in on a generated map of 2,700 brushes, 17,000 faces and 300 entities, loaded
// from the program folder as the editor loads it.

#include "bench/plugins/BenchPlugin.h"
#include "bench/plugins/ValveMapText.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::string TempPath(const char* name)
{
    return std::string(P_tmpdir) + "/" + name + std::to_string(getpid()) + ".map";
}

void BM_DostrelParse(benchmark::State& state)
{
    BenchPlugin plugin("Dostrel");
    std::string path = TempPath("dostrel_parse");
    std::string text = ValveMapText();
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
    for (auto _ : state)
    {
        plugin.table->SI_Load(path.c_str());
        uint32_t bytes = 0;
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
    std::vector<Vector> points;
    std::vector<ExchangeFace> faces;
    std::vector<ExchangeBrush> brushes;
    std::vector<ExchangeKeyValue> pairs(VALVE_MAP_ENTITIES * 3);
    std::vector<ExchangeEntity> entities;
    points.reserve(17000 * 4);
    for (int b = 0; b < VALVE_MAP_BRUSHES; ++b)
    {
        int owner = ValveMapOwnerOf(b);
        brushes.push_back(
            {static_cast<int32_t>(faces.size()), ValveMapFaceCountOf(b), -1, owner == 0 ? -1 : owner});
        for (int f = 0; f < ValveMapFaceCountOf(b); ++f)
        {
            float x = static_cast<float>(b % 100) * 64;
            float y = static_cast<float>(b / 100) * 64 + static_cast<float>(f);
            ExchangeFace face{};
            face.points = points.data() + points.size();
            points.insert(points.end(), {{x, y, 0}, {x + 64, y, 64}, {x, y + 64, 64}, {x, y, 64}});
            face.pointCount = 4;
            snprintf(face.texture.texture, sizeof(face.texture.texture), "GENERIC%03d", f);
            face.texture.uAxis[0] = 1;
            face.texture.vAxis[1] = -1;
            face.texture.uScale = face.texture.vScale = 0.25f;
            faces.push_back(face);
        }
    }
    for (int e = 0; e < VALVE_MAP_ENTITIES; ++e)
    {
        ExchangeKeyValue* own = &pairs[static_cast<size_t>(e) * 3];
        snprintf(own[0].key, 256, "classname");
        snprintf(own[0].value, 256, "%s",
                 e == 0                          ? "worldspawn"
                 : e <= VALVE_MAP_BRUSH_ENTITIES ? "func_wall"
                                                 : "light");
        snprintf(own[1].key, 256, "origin");
        snprintf(own[1].value, 256, "%d 16 -32", e);
        snprintf(own[2].key, 256, "_light");
        snprintf(own[2].value, 256, "255 255 128 200");
        entities.push_back({-1, own, 3, nullptr});
    }
    std::string path = TempPath("dostrel_export");
    for (auto _ : state)
    {
        plugin.table->SI_OpenWrite(path.c_str());
        plugin.table->SI_SetDocument(nullptr);
        plugin.table->SI_SetDataType(0);
        plugin.table->SI_PutData(faces.data(), static_cast<uint32_t>(faces.size() * sizeof(ExchangeFace)));
        plugin.table->SI_SetDataType(2);
        plugin.table->SI_PutData(brushes.data(),
                                 static_cast<uint32_t>(brushes.size() * sizeof(ExchangeBrush)));
        plugin.table->SI_SetDataType(1);
        plugin.table->SI_PutData(entities.data(),
                                 static_cast<uint32_t>(entities.size() * sizeof(ExchangeEntity)));
        plugin.table->SI_CloseWrite();
    }
    remove(path.c_str());
}
BENCHMARK(BM_DostrelExport)->Unit(benchmark::kMillisecond);
} // namespace
