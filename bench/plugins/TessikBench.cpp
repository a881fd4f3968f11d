// The OBJ plug-in exporting cube brushes that share no corner: every corner is looked up in the mesh's
// vertex, texture-coordinate and normal lists.

#include "bench/plugins/BenchPlugin.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
void BM_TessikExportCubes(benchmark::State& state)
{
    BenchPlugin plugin("Tessik");
    // The argument sets the number of cubes, 1,000 or 10,000.
    const int cubes = static_cast<int>(state.range(0));
    std::vector<Vector> points;
    std::vector<float> texCoords;
    std::vector<ExchangeFace> faces;
    std::vector<ExchangeBrush> brushes;
    // Each cube needs 24 points and 48 floats; reserving both keeps the data() + size() pointers
    // stored in the faces valid.
    points.reserve(static_cast<size_t>(cubes) * 24);
    texCoords.reserve(static_cast<size_t>(cubes) * 48);
    for (int c = 0; c < cubes; ++c)
    {
        // Cubes 32 units wide sit on a grid with 64-unit spacing, 100 per row, so no corners are
        // shared; for example, c = 205 gives a = (320, 128, 0) and b = (352, 160, 32).
        const Vector a(static_cast<float>(c % 100) * 64, static_cast<float>(c / 100) * 64, 0);
        const Vector b(a.x + 32, a.y + 32, 32);
        // Four corners for each of the six faces: top, bottom, low x, high x, low y and high y.
        const Vector corners[6][4] = {
            {{a.x, a.y, b.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}},
            {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}},
            {{a.x, a.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}},
            {{b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}},
            {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, a.y, a.z}},
            {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}},
        };
        // The brush covers the six faces added just below.
        brushes.push_back({static_cast<int32_t>(faces.size()), 6, -1, -1});
        for (int f = 0; f < 6; ++f)
        {
            ExchangeFace face{};
            face.points = points.data() + points.size();
            // The flat float vector is viewed as pairs, two floats for each point.
            face.texCoords = reinterpret_cast<float(*)[2]>(texCoords.data() + texCoords.size());
            for (int p = 0; p < 4; ++p)
            {
                points.push_back(corners[f][p]);
                // Corners p = 0 to 3 get texture coordinates (0,0), (1,0), (0,1) and (1,1).
                texCoords.push_back(static_cast<float>(p & 1));
                texCoords.push_back(static_cast<float>(p >> 1));
            }
            face.pointCount = 4;
            // Cubes cycle through eight texture names.
            snprintf(face.texture.texture, sizeof(face.texture.texture), "GENERIC%d", c % 8);
            faces.push_back(face);
        }
    }
    std::string path = std::string(P_tmpdir) + "/tessik_export" + std::to_string(getpid()) + ".obj";
    for (auto _ : state)
    {
        plugin.table->SI_OpenWrite(path.c_str());
        // Only faces and brushes are sent; the export has no entity stream.
        plugin.table->SI_SetDataType(0);
        plugin.table->SI_PutData(faces.data(), static_cast<uint32_t>(faces.size() * sizeof(ExchangeFace)));
        plugin.table->SI_SetDataType(2);
        plugin.table->SI_PutData(brushes.data(),
                                 static_cast<uint32_t>(brushes.size() * sizeof(ExchangeBrush)));
        plugin.table->SI_CloseWrite();
    }
    remove(path.c_str());
}
BENCHMARK(BM_TessikExportCubes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
