/*
 * Times three brush operations: building box brushes from their six planes, rebuilding brushes
 * that already have faces, and subtracting one cutter from a thousand overlapping brushes.
 * PlaneBrush hands over unbuilt brushes. Each benchmark then calls BuildFromPlanes, and CalcBounds
 * where bounds are needed, before it measures or cuts them. All faces share one texture wrapped
 * around an empty record, declared before the brushes so it is destroyed after them.
 */
#include "bench/document/PlaneBrushes.h"
#include "core/DocTexture.h"
#include "document/BrushObject.h"
#include "document/MapFace.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int BRUSH_COUNT = 10000;

Vector Corner(int i)
{
    // Lays boxes on a 100-wide grid 80 units apart, with heights stepping by 16 over seven levels;
    // i = 257 gives (4560, 160, 80). With boxes 64 by 48, neighbours stay 16 and 32 units apart.
    return Vector(float(i % 100) * 80.0f, float(i / 100) * 80.0f, float(i % 7) * 16.0f);
}

// Faces made and built from planes: windings, snapping, polygons, texture coordinates, handles.
void BM_BuildSixPlaneBrushes(benchmark::State& state)
{
    qte_texture_s record{};
    QTE_DocTexture texture(&record);
    std::vector<std::unique_ptr<QTE_BrushObject>> brushes(BRUSH_COUNT);
    for (auto _ : state)
    {
        for (int i = 0; i < BRUSH_COUNT; ++i)
        {
            Vector mins = Corner(i);
            // reset deletes the brush of the previous iteration, so its destruction is timed along
            // with the new build.
            brushes[i].reset(PlaneBrush(&texture, mins, mins + Vector(64, 48, 32)));
            brushes[i]->BuildFromPlanes();
            brushes[i]->CalcBounds();
        }
        benchmark::DoNotOptimize(brushes.data());
    }
    // An iteration-invariant rate, inverted, turns the count into time per brush: the iteration
    // time divided by 10,000.
    state.counters["per_brush"] = benchmark::Counter(
        double(BRUSH_COUNT), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildSixPlaneBrushes)->Unit(benchmark::kMillisecond);

// Only the rebuild of polygons and handles, on faces that already exist.
void BM_RebuildSixPlaneBrushes(benchmark::State& state)
{
    qte_texture_s record{};
    QTE_DocTexture texture(&record);
    std::vector<std::unique_ptr<QTE_BrushObject>> brushes;
    for (int i = 0; i < BRUSH_COUNT; ++i)
        brushes.emplace_back(PlaneBrush(&texture, Corner(i), Corner(i) + Vector(64, 48, 32)));
    for (auto _ : state)
    {
        for (auto& brush : brushes)
            brush->BuildFromPlanes();
    }
    state.counters["per_brush"] = benchmark::Counter(
        double(BRUSH_COUNT), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RebuildSixPlaneBrushes)->Unit(benchmark::kMillisecond);

// One cutter subtracted from 1,000 brushes that all overlap it.
void BM_SubtractFromOverlappingBrushes(benchmark::State& state)
{
    qte_texture_s record{};
    QTE_DocTexture texture(&record);
    std::vector<std::unique_ptr<QTE_BrushObject>> brushes;
    for (int i = 0; i < 1000; ++i)
    {
        // Boxes fanned around the cutter's centre, each reaching into it.
        Vector mins(float(i % 10) * 8.0f - 96.0f, float((i / 10) % 10) * 8.0f - 96.0f,
                    float(i / 100) * 4.0f - 64.0f);
        // For i = 0 the box runs from (-96, -96, -64) to (0, 0, 0) and reaches the cutter's
        // corner. For i = 999 it runs from (-24, -24, -28) to (72, 72, 36). Every box in between
        // also overlaps the cutter's 64-unit cube.
        brushes.emplace_back(PlaneBrush(&texture, mins, mins + Vector(96, 96, 64)));
        brushes.back()->BuildFromPlanes();
        brushes.back()->CalcBounds();
    }
    std::unique_ptr<QTE_BrushObject> cutter(PlaneBrush(&texture, Vector(-32, -32, -32), Vector(32, 32, 32)));
    cutter->BuildFromPlanes();
    cutter->CalcBounds();

    size_t pieces = 0;
    for (auto _ : state)
    {
        // Reset each pass so the counter reports the pieces of one pass, not the sum over all
        // iterations.
        pieces = 0;
        for (auto& brush : brushes)
        {
            // Fresh lists per brush: Subtract fills them with brushes that this loop deletes, so
            // no pieces pile up across iterations.
            MiniVector<QTE_BrushObject*> outside, inside;
            brush->Subtract(cutter.get(), outside, inside);
            pieces += outside.count;
            for (QTE_BrushObject* piece : outside)
                delete piece;
            for (QTE_BrushObject* piece : inside)
                delete piece;
        }
    }
    state.counters["outside_pieces"] = double(pieces);
}
BENCHMARK(BM_SubtractFromOverlappingBrushes)->Unit(benchmark::kMillisecond);
} // namespace
