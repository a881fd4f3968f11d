/*
 * Times three cull tree operations: inserting 10,000 brushes into a built tree, building the tree
 * for two world sizes, and walking it for one perspective view. Brush is a selectable object that
 * reports itself as a level brush and, when drawn, only reads its frame stamp. PerspectiveView
 * supplies a fixed frustum to the document's walk. Every brush inserted is unlinked again before
 * its benchmark returns.
 */
#include "document/CullTree.h"

#include "bench/document/SpreadWorld.h"
#include "core/EditorOptions.h"
#include "core/Frustum.h"
#include "core/Matrix4.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/GameConfig.h"
#include "document/SelectableObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int WORLD_SIZE = 8192;
constexpr int OBJECT_COUNT = 10000;

class Brush : public QTE_SelectableObject
{
public:
    int Classify() override { return SO_BRUSH; }
    int Role() override { return RO_LEVEL_OBJECT; }
    // Reading the frame stamp gives each draw call an effect the compiler must keep.
    void DrawTextured() override { benchmark::DoNotOptimize(m_uFrameStamp); }
};

// Brushes of 16 to 256 units a side spread evenly over the world, the same on every run.
std::vector<std::unique_ptr<Brush>> SpreadBrushes()
{
    std::vector<std::unique_ptr<Brush>> brushes;
    // Seed 1234 fixes the layout, so the insert and walk benchmarks see the same brushes.
    for (const BBox& bounds : SpreadBoxes(1234, OBJECT_COUNT, WORLD_SIZE))
    {
        auto brush = std::make_unique<Brush>();
        brush->m_Bounds = bounds;
        brushes.push_back(std::move(brush));
    }
    return brushes;
}

// A 3D view from the world's centre down -z with a 90 degree field of view and a far plane of 10000.
class PerspectiveView : public QTE_DocumentViewport
{
public:
    QTE_Frustum m_Frustum;

    PerspectiveView()
    {
        // Aspect 1 and near plane 4. Update is called after the clip matrix is set.
        QTE_PerspectiveMatrix(m_Frustum.m_ClipMatrix, 90.0f, 1.0f, 4.0f, 10000.0f);
        m_Frustum.Update();
    }
    QTE_Frustum& ViewFrustum() override { return m_Frustum; }
    int RenderType() const override { return RENDER_TEXTURED; }
};

void BM_CullTreeInsert10000(benchmark::State& state)
{
    SpreadWorld scene(WORLD_SIZE);
    std::vector<std::unique_ptr<Brush>> brushes = SpreadBrushes();
    for (auto _ : state)
    {
        for (const auto& brush : brushes)
            QTE_CullTreeNode::InsertObject(scene.document.m_pCullTree, brush.get());
        // Unlinking is left out of the time but needed, so that the next iteration inserts into a
        // tree holding no brushes.
        state.PauseTiming();
        for (const auto& brush : brushes)
            QTE_CullTree_UnlinkObject(brush.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CullTreeInsert10000)->Unit(benchmark::kMillisecond);

// The whole build: 585 nodes for an 8192-unit world, 2396745 for a 131072-unit one.
void BM_CullTreeBuild(benchmark::State& state)
{
    // With nodes halving from the world size down to 1024 units, 8192 gives four levels: 1 + 8 +
    // 64 + 512 = 585 nodes. 131072 gives eight levels, 2396745 nodes.
    EditorOptions.m_iMinCullTreeNodeSize = 1024;
    qte_game_cfg_s config{};
    config.m_iGridSize = static_cast<int>(state.range(0));
    QTE_Document document;
    document.m_pGameConfig = &config;
    for (auto _ : state)
    {
        QTE_CullTree_Build(document.m_pCullTree, &document);
        state.PauseTiming();
        // The pointer is cleared after the destroy, so no later step sees the freed tree.
        QTE_CullTree_Destroy(document.m_pCullTree);
        document.m_pCullTree = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CullTreeBuild)->Arg(8192)->Arg(131072)->Unit(benchmark::kMillisecond);

void BM_CullTreeWalkOneView(benchmark::State& state)
{
    SpreadWorld scene(WORLD_SIZE);
    std::vector<std::unique_ptr<Brush>> brushes = SpreadBrushes();
    for (const auto& brush : brushes)
        QTE_CullTreeNode::InsertObject(scene.document.m_pCullTree, brush.get());
    PerspectiveView view;
    scene.document.m_pCurrentViewport = &view;
    for (auto _ : state)
    {
        // Advanced each pass, as it would be for a new frame.
        ++scene.document.m_uFrameCounter;
        // Zeroed each pass, so the reported drawn and tested counts are those of the last walk
        // alone.
        view.m_Frustum.m_iTestCount = view.m_Frustum.m_iVisibleCount = 0;
        scene.document.RenderCullTree(scene.document.m_pCullTree, &view.m_Frustum, SO_GENERIC);
    }
    state.counters["drawn"] = view.m_Frustum.m_iVisibleCount;
    state.counters["tested"] = view.m_Frustum.m_iTestCount;
    for (const auto& brush : brushes)
        QTE_CullTree_UnlinkObject(brush.get());
}
BENCHMARK(BM_CullTreeWalkOneView)->Unit(benchmark::kMicrosecond);
} // namespace
