// Frames of a generated level the size of a real map (2,600 brushes, about 17,000 faces, 40 textures,
// 1,000 point entities) in a document window of 1600 x 900, and what an edit costs them.
#include "bench/views/ShownWindow.h"
#include "core/DocTexture.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/LevelBatches.h"
#include "document/MapFace.h"
#include "tests/support/CheckerTexture.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr int BRUSHES = 2600;
constexpr int TEXTURES = 40;
constexpr int ENTITIES = 1000;
constexpr int ROW = 52;
constexpr float SPACING = 112.0f;
constexpr int PRISM_SIDES = 8;

// An upright prism of the given sides around centre, its faces clockwise seen from outside, added to
// the document.
QTE_BrushObject* AddPrism(QTE_Document* document, const Vector& centre, float radius, float height,
                          QTE_DocTexture* texture)
{
    auto* brush = new QTE_BrushObject;
    brush->m_uRenderFlags |= RF_DEFER_HANDLES;
    Vector ring[2][PRISM_SIDES];
    for (int i = 0; i < PRISM_SIDES; ++i)
    {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / PRISM_SIDES;
        for (int level = 0; level < 2; ++level)
            ring[level][i] = centre + Vector(std::round(radius * std::cos(angle)),
                                             std::round(radius * std::sin(angle)), level ? height : 0.0f);
    }
    auto addFace = [&](const Vector* points, int count)
    {
        Vector middle;
        for (int i = 0; i < count; ++i)
            middle = middle + points[i] * (1.0f / static_cast<float>(count));
        const Vector outward = middle - (centre + Vector(0, 0, height / 2));
        const Vector normal = (points[0] - points[1]).Cross(points[2] - points[1]);
        auto* face = new QTE_MapFace(count, texture, brush);
        face->SetVertices(points, normal.Dot(outward) > 0);
        face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
        brush->AddFace(face);
    };
    for (int i = 0; i < PRISM_SIDES; ++i)
    {
        const int next = (i + 1) % PRISM_SIDES;
        const Vector side[4] = {ring[0][i], ring[0][next], ring[1][next], ring[1][i]};
        addFace(side, 4);
    }
    addFace(ring[0], PRISM_SIDES);
    addFace(ring[1], PRISM_SIDES);
    return MapDocumentFixture::AddBrush(document, brush);
}

void Retexture(QTE_MapFace* face, QTE_DocTexture* texture)
{
    face->SetTexture(texture);
}

void MoveBy(QTE_BrushObject* brush, const Vector& delta)
{
    brush->Move(delta);
    QTE_CullTreeNode::RelinkObject(brush->m_pDocument->m_pCullTree, brush);
}

// Every fifth brush an eight-sided prism, the others boxes of varied size; each brush has a texture of
// its own and another on its top, the point entities stand over the brushes.
class GeneratedLevel : public ShownWindow
{
public:
    GeneratedLevel() : ShownWindow(1600, 900)
    {
        for (int i = 0; i < TEXTURES; ++i)
        {
            const uint32_t shade = 0xFF000000u | static_cast<uint32_t>(i * 0x050607);
            m_Textures.push_back(std::make_unique<CheckerTexture>(("T" + std::to_string(i)).c_str(), shade,
                                                                  shade ^ 0x00FFFFFFu));
            Document().m_Textures.push_back(new QTE_DocTexture(&m_Textures.back()->record));
        }
        const std::vector<QTE_DocTexture*>& registered = Document().m_Textures;
        const float half = ROW * SPACING / 2;
        for (int i = 0; i < BRUSHES; ++i)
        {
            const Vector corner(static_cast<float>(i % ROW) * SPACING - half,
                                static_cast<float>(i / ROW) * SPACING - half, static_cast<float>(i % 5) * 16);
            QTE_DocTexture* texture = registered[i % TEXTURES];
            QTE_BrushObject* brush;
            if (i % 5 == 0)
                brush = AddPrism(&Document(), corner + Vector(48, 48, 0), 40, 96, texture);
            else
            {
                brush = MapDocumentFixture::AddBox(&Document(), corner,
                                                   corner + Vector(32 + (i % 3) * 32, 32 + (i % 4) * 16, 64));
                for (QTE_MapFace* face : brush->m_Faces)
                    Retexture(face, texture);
            }
            // The top face: the face whose normal points up.
            for (QTE_MapFace* face : brush->m_Faces)
            {
                if (face->m_Plane.normal.z > 0.5f)
                    Retexture(face, registered[(i + 13) % TEXTURES]);
            }
            m_Brushes.push_back(brush);
            m_iFaces += static_cast<int>(brush->m_Faces.count);
        }
        for (int i = 0; i < ENTITIES; ++i)
        {
            const QTE_BrushObject* under = m_Brushes[(i * 13) % BRUSHES];
            MapDocumentFixture::AddEntity(&Document(), i % 4 ? "info_player_start" : "light",
                                          under->BoundsCentre() + Vector(0, 0, 128));
        }
        DrawFourViews();
    }
    ~GeneratedLevel() { Window().m_pPanels[0]->makeCurrent(); }

    int Faces() const { return m_iFaces; }
    QTE_BrushObject* Brush(int i) { return m_Brushes[static_cast<size_t>(i)]; }
    void ReportLevel(benchmark::State& state)
    {
        state.counters["brushes"] = BRUSHES;
        state.counters["faces"] = m_iFaces;
    }

private:
    std::vector<std::unique_ptr<CheckerTexture>> m_Textures;
    std::vector<QTE_BrushObject*> m_Brushes;
    int m_iFaces = 0;
};

// One heartbeat that redraws the four views (3D textured, three 2D wireframe); the 2D views lay down
// the pictures of their unchanged lines.
void BM_FourViewsOfGeneratedLevel(benchmark::State& state)
{
    GeneratedLevel level;
    level.Document().m_bDrawLevelPerFace = state.range(0) != 0;
    for (auto _ : state)
        level.DrawFourViews();
    level.ReportLevel(state);
    state.counters["pictureBytes"] =
        static_cast<double>(level.Document().m_pLevelBatches->WireframePictures().MemoryBytes());
}
// 0: in batches; 1: face by face, as before.
BENCHMARK(BM_FourViewsOfGeneratedLevel)->ArgName("perFace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The four views when every 2D view draws all its lines: the frame after a change the whole level
// shows (every view panned or zoomed at once, an edit of many brushes).
void BM_FourViewsDrawingEveryLine(benchmark::State& state)
{
    GeneratedLevel level;
    level.Document().m_pLevelBatches->WireframePictures().SetEnabled(false);
    for (auto _ : state)
        level.DrawFourViews();
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsDrawingEveryLine)->Unit(benchmark::kMillisecond);

// The four views while one 2D view pans a pixel a frame, as a designer drags it: that view draws its
// lines, the others lay down their pictures.
void BM_FourViewsWhileA2DViewPans(benchmark::State& state)
{
    GeneratedLevel level;
    QTE_Viewport& panned = *level.Window().m_pViewports[static_cast<size_t>(state.range(0))];
    const float step = 1.0f / panned.m_fZoom;
    for (auto _ : state)
    {
        panned.m_fPanX += step;
        level.DrawFourViews();
    }
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsWhileA2DViewPans)->ArgName("view")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// One view's frame alone: 0 the 3D textured view, 1 to 3 the 2D wireframe views.
void BM_OneViewOfGeneratedLevel(benchmark::State& state)
{
    GeneratedLevel level;
    QTE_Viewport& viewport = *level.Window().m_pViewports[static_cast<size_t>(state.range(0))];
    for (auto _ : state)
        viewport.Redraw();
    level.ReportLevel(state);
    // What a wireframe view hands the driver each frame.
    if (state.range(0) > 0)
    {
        const QTE_LevelBatches::WireCounts& wire = level.Document().m_pLevelBatches->LastWireframe();
        state.counters["lineVertices"] = wire.lineVertices;
        state.counters["pointVertices"] = wire.pointVertices;
    }
}
BENCHMARK(BM_OneViewOfGeneratedLevel)->ArgName("view")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A selected brush moved, then the four views: what dragging a brush costs a frame.
void BM_FourViewsAfterMovingOneSelectedBrush(benchmark::State& state)
{
    GeneratedLevel level;
    QTE_BrushObject* brush = level.Brush(BRUSHES / 2 + ROW / 2);
    brush->m_bSelected = true;
    level.Document().m_Selection.push_back(brush);
    float step = 8.0f;
    for (auto _ : state)
    {
        MoveBy(brush, Vector(step, 0, 0));
        step = -step;
        level.DrawFourViews();
    }
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsAfterMovingOneSelectedBrush)->Unit(benchmark::kMillisecond);

// The batches brought up to date after the given number of unselected brushes moved (the update alone,
// no drawing); reports the batches' memory per face.
void BM_BatchUpdateAfterMovingBrushes(benchmark::State& state)
{
    GeneratedLevel level;
    QTE_LevelBatches& batches = *level.Document().m_pLevelBatches;
    const int count = static_cast<int>(state.range(0));
    float step = 8.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < count; ++i)
            MoveBy(level.Brush((i * 37) % BRUSHES), Vector(0, step, 0));
        step = -step;
        state.ResumeTiming();
        batches.Prepare(&level.Document());
    }
    level.ReportLevel(state);
    state.counters["rebuiltBatches"] = batches.LastUpdate().rebuiltBatches;
    state.counters["bytesPerFace"] = static_cast<double>(batches.MemoryBytes()) / level.Faces();
}
BENCHMARK(BM_BatchUpdateAfterMovingBrushes)
    ->ArgName("brushes")
    ->Arg(0)
    ->Arg(1)
    ->Arg(100)
    ->Arg(BRUSHES)
    ->Unit(benchmark::kMillisecond);

// A four-view frame after the given number of unselected brushes moved: the update and the drawing.
void BM_FourViewsAfterMovingBrushes(benchmark::State& state)
{
    GeneratedLevel level;
    const int count = static_cast<int>(state.range(0));
    float step = 8.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            MoveBy(level.Brush((i * 37) % BRUSHES), Vector(0, step, 0));
        step = -step;
        level.DrawFourViews();
    }
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsAfterMovingBrushes)
    ->ArgName("brushes")
    ->Arg(1)
    ->Arg(100)
    ->Arg(BRUSHES)
    ->Unit(benchmark::kMillisecond);
} // namespace
