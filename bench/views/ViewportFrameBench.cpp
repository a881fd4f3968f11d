#include "bench/support/OffscreenApplication.h"
#include "brgui/HostBinding.h"
#include "core/EditorOptions.h"
#include "document/Document.h"
#include "document/Game.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "tests/support/ImageLibraryScope.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"
#include "views/ViewportViewServices.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{
// One frame of the XY view of an empty map, 640 x 480 pixels, grid and rulers drawn with the program's
// fonts: world size, grid step and zoom from the arguments.
void BM_EmptyMap2DFrame(benchmark::State& state)
{
    EnsureOffscreenApplication();
    ImageLibraryScope library(true);
    QTE_SetDefaultOptions();
    QTE_ViewportViewServices services;
    QTE_SetViewServices(&services);
    qte_game_cfg_s config{};
    config.m_iGridSize = static_cast<int>(state.range(0));
    QTE_Game game(&config);
    {
        TQteDocumentWindow window;
        window.m_pGame = &game;
        window.m_bActiveChild = true;
        window.m_iGridStep = static_cast<int>(state.range(1));
        window.m_pDocument->m_pGameConfig = &config;
        window.m_pDocument->NewMap();
        TGLPanel& panel = *window.m_pPanels[1];
        panel.resize(640, 480);
        QTE_Viewport& top = *window.m_pViewports[1];
        top.m_fZoom = static_cast<float>(state.range(2)) / 100.0f;
        panel.makeCurrent();
        BrGuiInit();
        for (auto _ : state)
            top.Redraw();
        BrGuiShutdown();
    }
    QTE_SetViewServices(nullptr);
    QTE_FreeGameClassesLoaders();
}
// World, step, zoom in hundredths.
BENCHMARK(BM_EmptyMap2DFrame)->Args({8192, 32, 25})->Args({131072, 1, 25600})->Unit(benchmark::kMillisecond);
} // namespace
