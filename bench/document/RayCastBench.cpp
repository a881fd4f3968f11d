#include "bench/document/PlaneBrushes.h"
#include "bench/document/SpreadWorld.h"
#include "core/DocTexture.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/RayCast.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int WORLD_SIZE = 8192;
constexpr int BRUSH_COUNT = 10000;
constexpr int RAY_COUNT = 1000;

// 10,000 built box brushes of 16 to 256 units a side spread over the world, the same on every run.
struct RayScene
{
    // Before the world: the brushes' faces refer to the texture until the document is gone.
    qte_texture_s record{};
    QTE_DocTexture texture{&record};
    SpreadWorld world{WORLD_SIZE};

    RayScene()
    {
        for (const BBox& box : SpreadBoxes(4321, BRUSH_COUNT, WORLD_SIZE))
        {
            QTE_BrushObject* brush = PlaneBrush(&texture, box.mins, box.maxs);
            brush->BuildFromPlanes();
            brush->CalcBounds();
            world.document.AddObject(brush);
        }
    }
};

// Rays from points of the world: straight down (a 2D view's cursor ray) or in any direction.
std::vector<qte_ray_cast_s> MakeRays(bool straightDown)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<float> position(-WORLD_SIZE / 2.0f, WORLD_SIZE / 2.0f);
    std::uniform_real_distribution<float> direction(-1.0f, 1.0f);
    std::vector<qte_ray_cast_s> rays(RAY_COUNT);
    for (qte_ray_cast_s& ray : rays)
    {
        ray = {};
        ray.start = Vector(position(random), position(random), position(random));
        Vector towards =
            straightDown ? Vector(0, 0, -1) : Vector(direction(random), direction(random), direction(random));
        ray.through = ray.start + towards;
    }
    return rays;
}

void CastRays(benchmark::State& state, bool straightDown)
{
    RayScene scene;
    std::vector<qte_ray_cast_s> rays = MakeRays(straightDown);
    int hits = 0;
    for (auto _ : state)
    {
        for (qte_ray_cast_s& ray : rays)
        {
            scene.world.document.CastRay(&ray);
            hits += ray.bestFace != nullptr;
        }
    }
    // The same rays once more, counting what the walk does.
    qte_ray_walk_counts_s counts{};
    for (qte_ray_cast_s& ray : rays)
    {
        scene.world.document.CastRay(&ray);
        ray.bestDistance = 1e9f;
        ray.bestFace = nullptr;
        QTE_CastRayThroughTree(scene.world.document.m_pCullTree, &ray,
                               static_cast<int32_t>(++scene.world.document.m_uRayStamp), &counts);
    }
    // Time per iteration is that of RAY_COUNT rays.
    state.SetItemsProcessed(state.iterations() * RAY_COUNT);
    state.counters["nodes_per_ray"] = static_cast<double>(counts.nodesEntered) / RAY_COUNT;
    state.counters["faces_per_ray"] = static_cast<double>(counts.facesTested) / RAY_COUNT;
    state.counters["hit_share"] = static_cast<double>(hits) / (state.iterations() * RAY_COUNT);
}

void BM_CastRayStraightDown(benchmark::State& state)
{
    CastRays(state, true);
}
BENCHMARK(BM_CastRayStraightDown)->Unit(benchmark::kMillisecond);

void BM_CastRayAnyDirection(benchmark::State& state)
{
    CastRays(state, false);
}
BENCHMARK(BM_CastRayAnyDirection)->Unit(benchmark::kMillisecond);
} // namespace
