#include "document/RenderQue.h"

#include "core/Frustum.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/SelectableObject.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int OBJECT_COUNT = 10000;

// Drawing only counts.
class CountedObject : public QTE_SelectableObject
{
public:
    int m_iDrawn = 0;
    void DrawTextured() override { ++m_iDrawn; }
};

struct OriginView : QTE_DocumentViewport
{
    QTE_Frustum frustum;
    QTE_Frustum& ViewFrustum() override { return frustum; }
    int RenderType() const override { return RENDER_TEXTURED; }
};

// Positions up to 20000 units from the camera on each axis, the same on every run: most land in
// buckets of their own, some in the farthest.
std::vector<Vector> RandomPositions()
{
    std::mt19937 random(4321);
    std::uniform_real_distribution<float> coordinate(-20000.0f, 20000.0f);
    std::vector<Vector> positions(OBJECT_COUNT);
    for (Vector& p : positions)
        p = Vector(coordinate(random), coordinate(random), coordinate(random));
    return positions;
}

// One frame: 10000 objects added at their distances, then drawn far to near.
void BM_RenderQueAdd10000AndFlush(benchmark::State& state)
{
    QTE_Document document;
    OriginView view;
    document.m_pCurrentViewport = &view;
    QTE_RenderQue& que = *document.m_pRenderQue;
    const std::vector<Vector> positions = RandomPositions();
    CountedObject object;
    for (auto _ : state)
    {
        for (const Vector& position : positions)
            que.Add(&object, position);
        que.Flush();
    }
    benchmark::DoNotOptimize(object.m_iDrawn);
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_RenderQueAdd10000AndFlush)->Unit(benchmark::kMicrosecond);

// The frame of a view with nothing to sort.
void BM_RenderQueEmptyFlush(benchmark::State& state)
{
    QTE_Document document;
    OriginView view;
    document.m_pCurrentViewport = &view;
    QTE_RenderQue& que = *document.m_pRenderQue;
    for (auto _ : state)
        que.Flush();
}
BENCHMARK(BM_RenderQueEmptyFlush)->Unit(benchmark::kNanosecond);
} // namespace
