/*
 * Times making a sphere primitive of 32 segments in a 512-unit box gizmo of a document. A texture
 * record is set as g_EmoTexture for the run and cleared afterwards. The face count is set on the
 * object panel before any CreateObject call. Each sphere is deleted by its unique_ptr at the end
 * of its iteration, so its destruction is timed too.
 */
#include "core/DevTextures.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CommonBrushObjects.h"
#include "document/Document.h"
#include "document/ObjectProvider.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// The largest primitive: a sphere of 32 bands and 32 segments (1024 faces), with its textures set up.
void BM_CreateSphereOf32(benchmark::State& state)
{
    qte_texture_s record{};
    g_EmoTexture = &record;
    QTE_Document document;
    document.m_pBoxGizmo->m_vMins = Vector(0, 0, 0);
    document.m_pBoxGizmo->m_vMaxs = Vector(512, 512, 512);
    QTE_GetObjectPanel()->SetFaceCount(32);
    QTE_CommonBrushObjects primitives;
    for (auto _ : state)
    {
        std::unique_ptr<QTE_SelectableObject> sphere(primitives.CreateObject(3, document.m_pBoxGizmo));
        benchmark::DoNotOptimize(sphere.get());
    }
    g_EmoTexture = nullptr;
}
BENCHMARK(BM_CreateSphereOf32)->Unit(benchmark::kMicrosecond);
} // namespace
