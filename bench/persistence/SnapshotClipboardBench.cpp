// Snapshots and the clipboard text over a large document: 10,000 cube brushes (60,000 faces) and 500
// point entities; copy and paste of 1,000 of the brushes.

#include "bench/persistence/CubeSides.h"
#include "core/ActiveDocument.h"
#include "core/DevTextures.h"
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "persistence/ClipboardProxy.h"
#include "persistence/DocumentSnapshot.h"
#include "tests/support/StringClipboard.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
constexpr int BRUSHES = 10000;
constexpr int ENTITIES = 500;
constexpr int COPIED = 1000;

// The active-document query is a capture-less lambda, so it reaches the document through this
// global.
QTE_Document* g_document = nullptr;

struct LargeDocument
{
    LargeDocument()
    {
        QTE_SetDefaultOptions();
        QTE_BoundedCopy(emo.name, sizeof(emo.name), "EMO");
        g_EmoTexture = &emo;
        QTE_InitQuickSerializer();
        document = std::make_unique<QTE_Document>();
        g_document = document.get();
        QTE_SetActiveDocumentQuery([] { return g_document; });
        for (int b = 0; b < BRUSHES; ++b)
        {
            // Cubes of 16 units stand 32 apart; brush 150 starts at (1600, 32, 0).
            Vector origin(static_cast<float>(b % 100) * 32, static_cast<float>(b / 100) * 32, 0);
            auto* brush = new QTE_BrushObject;
            for (const int* side : CUBE_SIDES)
            {
                Vector points[4];
                for (int i = 0; i < 4; ++i)
                    points[i] = origin + Vector((side[i] & 1) * 16.0f, (side[i] >> 1 & 1) * 16.0f,
                                                (side[i] >> 2 & 1) * 16.0f);
                auto* face = new QTE_MapFace(4, document->m_pCurrentTexture, brush);
                // The plane is computed from the vertices just set, so the order of these calls
                // matters.
                face->SetVertices(points, true);
                face->PlaneFromVertices();
                brush->AddFace(face);
            }
            // The bounds are computed after all six faces are added.
            brush->CalcBounds();
            document->AddObject(brush);
            // The first 1,000 brushes are marked both by their flag and in the selection list,
            // which is the set the copy reads.
            if (b < COPIED)
            {
                brush->m_bSelected = true;
                document->m_Selection.push_back(brush);
            }
        }
        for (int e = 0; e < ENTITIES; ++e)
        {
            auto* entity = new QTE_Entity;
            for (int k = 0; k < 10; ++k)
                entity->AppendKey(("key" + std::to_string(k)).c_str(), "some value", nullptr);
            document->AddEntity(entity);
        }
    }

    qte_texture_s emo{};
    std::unique_ptr<QTE_Document> document;
};

// All benchmarks here share one document, built on first use, so any change one makes is seen by
// those registered after it.
LargeDocument& Large()
{
    static LargeDocument large;
    return large;
}

void BM_TakeSnapshot(benchmark::State& state)
{
    QTE_Document* document = Large().document.get();
    for (auto _ : state)
    {
        QTE_TakeDocumentSnapshot(document, "bench");
        state.PauseTiming();
        // Only the first entry is freed before the list is emptied, so each iteration starts with
        // no snapshots.
        free(document->m_Snapshots[0]);
        document->m_Snapshots.clear();
        state.ResumeTiming();
    }
    // This records the size from the last snapshot taken.
    state.counters["stream_bytes"] = static_cast<double>(DS_WrittenSize());
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);

void BM_CopyThousandBrushes(benchmark::State& state)
{
    LargeDocument& large = Large();
    StringClipboard clipboard;
    QTE_ClipboardProxy proxy(&clipboard);
    for (auto _ : state)
        proxy.Copy(large.document.get());
    state.counters["text_bytes"] = static_cast<double>(clipboard.text.size());
}
BENCHMARK(BM_CopyThousandBrushes)->Unit(benchmark::kMillisecond);

void BM_PasteThousandBrushes(benchmark::State& state)
{
    LargeDocument& large = Large();
    StringClipboard clipboard;
    QTE_ClipboardProxy proxy(&clipboard);
    // The copy is made once and untimed; each paste then adds another 1,000 brushes to the shared
    // document.
    proxy.Copy(large.document.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(proxy.Paste());
}
// The fixed count of three bounds how much the pastes enlarge the document.
BENCHMARK(BM_PasteThousandBrushes)->Unit(benchmark::kMillisecond)->Iterations(3);
// Last: the revert empties the selection the copy reads.
void BM_RevertSnapshot(benchmark::State& state)
{
    QTE_Document* document = Large().document.get();
    for (auto _ : state)
    {
        state.PauseTiming();
        // Taking the snapshot is untimed; only the revert to snapshot 0 is measured.
        QTE_TakeDocumentSnapshot(document, "bench");
        state.ResumeTiming();
        QTE_RevertDocumentSnapshot(document, 0);
    }
}
BENCHMARK(BM_RevertSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
