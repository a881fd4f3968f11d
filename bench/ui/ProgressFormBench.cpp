#include "bench/support/OffscreenApplication.h"
#include "ui/QteProgressForm.h"

#include <QApplication>
#include <QLabel>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace
{
// A million single steps over a total of a million, its nine redraws of the counter included.
void BM_ProgressMillionSteps(benchmark::State& state)
{
    EnsureOffscreenApplication();
    TQteProgressForm form;
    constexpr int STEPS = 1000000;
    // Redraws paint only once the platform has put the window on screen.
    QTE_ProgressBegin(STEPS, "Шаги");
    for (int pass = 0; pass < 1000 && !form.windowHandle()->isExposed(); ++pass)
        QApplication::processEvents();
    for (auto _ : state)
    {
        QTE_ProgressBegin(STEPS, "Шаги");
        for (int i = 0; i < STEPS; ++i)
            QTE_ProgressStep(1);
        QTE_ProgressEnd();
        benchmark::DoNotOptimize(form.lbProgress->text());
    }
    state.SetItemsProcessed(state.iterations() * STEPS);
}
BENCHMARK(BM_ProgressMillionSteps)->Unit(benchmark::kMillisecond);
} // namespace
