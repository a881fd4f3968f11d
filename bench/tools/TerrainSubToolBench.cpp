#include "document/TerrainFace.h"
#include "tools/TerrainSubTools.h"

#include <benchmark/benchmark.h>

namespace
{
// One raise/lower application over a face of resolution 255 (65,536 grid vertices) spanning 4096 units,
// with the brush at the face's centre at the editor's largest radius, 128: every vertex is visited and
// all within 16,384 units move.
void BM_RaiseLowerApplyResolution255(benchmark::State& state)
{
    QTE_TerrainFace face(nullptr);
    const Vector corners[4] = {Vector(0, 4096, 64), Vector(4096, 4096, 64), Vector(4096, 0, 64),
                               Vector(0, 0, 64)};
    face.SetCorners(corners, true);
    face.UpdatePlane();
    face.SetResolution(255);
    const Vector step = face.m_vNormal * 2.0f;
    for (auto _ : state)
    {
        QTE_RaiseLowerGrid(face, Vector(2048, 2048, 0), step, 128.0f, 1.0f);
        benchmark::DoNotOptimize(face.m_GridVertices[0]);
    }
    state.counters["vertices"] = face.m_GridVertices.count;
}
BENCHMARK(BM_RaiseLowerApplyResolution255)->Unit(benchmark::kMicrosecond);
} // namespace
