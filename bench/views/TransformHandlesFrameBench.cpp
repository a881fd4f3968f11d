/*
 * Times redraws of the first viewport of a new map with 0 or 512 visible transform handles. The
 * window lives in an inner block, so it and its panels are gone before the view services are
 * cleared and the game-classes loaders freed. Handles are allocated before BrGuiInit, and the
 * toolkit is shut down while the window still exists.
 */
#include "bench/support/OffscreenApplication.h"
#include "brgui/HostBinding.h"
#include "core/EditorOptions.h"
#include "document/Document.h"
#include "document/Game.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "document/SelectableObject.h"
#include "tests/support/ImageLibraryScope.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"
#include "views/ViewportViewServices.h"

#include <benchmark/benchmark.h>

namespace
{
// One frame of the 3D view of an empty map, 640 x 480 pixels, with the first n of the document's 512
// vertex and edge transform handles shown on a 16 x 32 grid facing the camera (n from the argument; 0
// gives the frame without them).
void BM_TransformHandles3DFrame(benchmark::State& state)
{
    EnsureOffscreenApplication();
    ImageLibraryScope library(true);
    QTE_SetDefaultOptions();
    QTE_ViewportViewServices services;
    QTE_SetViewServices(&services);
    qte_game_cfg_s config{};
    config.m_iGridSize = 8192;
    QTE_Game game(&config);
    {
        TQteDocumentWindow window;
        window.m_pGame = &game;
        window.m_bActiveChild = true;
        QTE_Document& document = *window.m_pDocument;
        document.m_pGameConfig = &config;
        document.NewMap();
        TGLPanel& panel = *window.m_pPanels[0];
        panel.resize(640, 480);
        QTE_Viewport& view = *window.m_pViewports[0];
        view.m_Camera.SetPosition(Vector(0, -600, 0));
        view.m_Camera.SetAngles(Vector(90, 0, 0));
        // state.range(0) is the number of handles; 0 gives the bare frame.
        const int shown = static_cast<int>(state.range(0));
        for (int i = 0; i < shown; ++i)
        {
            // Sixteen to a row 32 apart in x, rows 16 apart in z: index 0 at (-240, 0, -248),
            // index 511 at (240, 0, 248).
            const Vector point(-240.0f + 32.0f * static_cast<float>(i % 16), 0.0f,
                               -248.0f + 16.0f * static_cast<float>(i / 16));
            // Indexes below TRANSFORM_HANDLES get vertex handles, the rest edge handles.
            QTE_SelectableObject* handle = i < QTE_Document::TRANSFORM_HANDLES
                                               ? document.AllocVTHandle(point)
                                               : document.AllocETHandle(point);
            handle->m_bVisible = true;
        }
        panel.makeCurrent();
        BrGuiInit();
        for (auto _ : state)
            view.Redraw();
        BrGuiShutdown();
    }
    QTE_SetViewServices(nullptr);
    QTE_FreeGameClassesLoaders();
}
BENCHMARK(BM_TransformHandles3DFrame)->Arg(0)->Arg(512)->Unit(benchmark::kMillisecond);
} // namespace
