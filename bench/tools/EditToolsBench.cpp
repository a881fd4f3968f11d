// The clipper's live preview and the vertex tool's drag step over many selected box brushes.
#include "core/ActiveDocument.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/EditorHandles.h"
#include "tests/support/MapDocumentFixture.h"
#include "tools/ToolClipper.h"
#include "tools/VertexTool.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
QTE_Document* g_pDocument = nullptr;

QTE_Document* BenchDocument()
{
    return g_pDocument;
}

// A new map with count selected six-face boxes in rows, the active document while it lives.
struct SelectedBoxes
{
    explicit SelectedBoxes(int count)
    {
        document = maps.NewDocument();
        for (int i = 0; i < count; ++i)
        {
            const Vector mins(static_cast<float>(i % 32) * 96.0f, static_cast<float>(i / 32) * 96.0f, 0.0f);
            QTE_BrushObject* brush =
                MapDocumentFixture::AddBox(document.get(), mins, mins + Vector(64, 64, 64));
            brush->m_bSelected = true;
            document->m_Selection.push_back(brush);
        }
        g_pDocument = document.get();
        QTE_SetActiveDocumentQuery(BenchDocument);
    }
    ~SelectedBoxes()
    {
        QTE_SetActiveDocumentQuery(nullptr);
        g_pDocument = nullptr;
    }

    MapDocumentFixture maps;
    std::unique_ptr<QTE_Document> document;
};

// The preview rebuilt while a line end is dragged: every selected brush split by the plane, on a line
// across the middle of each row.
void BM_ClipperUpdatePreview(benchmark::State& state)
{
    SelectedBoxes boxes(static_cast<int>(state.range(0)));
    boxes.document->m_pGenericHandles[0]->CentreBoundsOn(Vector(32, -100, 0));
    boxes.document->m_pGenericHandles[1]->CentreBoundsOn(Vector(32, 100000, 0));
    QTE_ToolClipper clipper;
    for (auto _ : state)
    {
        clipper.UpdatePreview();
        benchmark::DoNotOptimize(clipper.m_FrontPieces.count);
    }
    clipper.Shutdown();
}
BENCHMARK(BM_ClipperUpdatePreview)->Arg(100)->Unit(benchmark::kMillisecond);

// One frame of a drag with every vertex selected: each corner moves a grid step, the faces follow and
// the edge midpoints are recomputed.
void BM_VertexDragFrame(benchmark::State& state)
{
    SelectedBoxes boxes(static_cast<int>(state.range(0)));
    QTE_VertexTool tool;
    for (QTE_SelectableObject* object : boxes.document->m_Selection)
    {
        for (qte_brush_handle_s& vertex : static_cast<QTE_BrushObject*>(object)->m_VertexHandles)
            vertex.m_bSelected = true;
    }
    float step = 16.0f;
    for (auto _ : state)
    {
        tool.MoveSelectedHandles(boxes.document.get(), Vector(step, 0, 0));
        tool.UpdateEdgeMidpoints();
        step = -step;
    }
}
BENCHMARK(BM_VertexDragFrame)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace
