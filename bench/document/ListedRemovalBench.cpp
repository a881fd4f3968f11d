// Deleting the listed brushes of a large brush entity: no removal may refit the box to a list still held
// and list the entity's brushes again, a walk of the whole list per brush.
#include "bench/document/PlaneBrushes.h"
#include "core/DocTexture.h"
#include "document/BrushActions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int BRUSHES = 3000;

// Argument 0: the entity picked whole, all its brushes listed with it. Argument 1: only the later half of
// its brushes listed, as a box pick with groups ignored leaves them.
void BM_DeleteListedBrushesOfABrushEntity(benchmark::State& state)
{
    qte_texture_s record{};
    QTE_DocTexture texture(&record);
    const bool half = state.range(0) == 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = std::make_unique<QTE_Document>();
        auto* entity = new QTE_Entity;
        document->AddEntity(entity);
        for (int i = 0; i < BRUSHES; ++i)
        {
            const Vector mins(static_cast<float>(i % 100) * 32.0f, static_cast<float>(i / 100) * 32.0f, 0.0f);
            QTE_BrushObject* brush = PlaneBrush(&texture, mins, mins + Vector(16, 16, 16));
            brush->BuildFromPlanes();
            brush->CalcBounds();
            document->AddObject(brush);
            QTE_JoinOwner(brush, entity);
            if (half && i >= BRUSHES / 2)
            {
                brush->m_bSelected = true;
                document->m_Selection.push_back(brush);
            }
        }
        if (!half)
            entity->OnSelect(nullptr);
        state.ResumeTiming();

        document->DeleteSelection();

        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteListedBrushesOfABrushEntity)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
