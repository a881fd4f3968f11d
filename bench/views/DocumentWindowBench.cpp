// The document window's heartbeat: idle, and drawing its four views of a large map.
#include "bench/support/OffscreenApplication.h"
#include "brgui/HostBinding.h"
#include "document/Document.h"
#include "document/Game.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/MapDocumentFixture.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"
#include "views/ViewportViewServices.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{
// A shown, active document window of 1280 x 1024 over a map of the fixture's game with boxes of six
// faces laid out on a grid.
class ShownWindow
{
public:
    explicit ShownWindow(int boxes)
    {
        QTE_SetViewServices(&m_Services);
        m_Window.m_pGame = &m_Game;
        m_Window.m_bActiveChild = true;
        m_Window.m_pDocument->m_pGameConfig = &m_Maps.config;
        m_Window.m_pDocument->NewMap();
        for (int i = 0; i < boxes; ++i)
        {
            const Vector corner(static_cast<float>(i % 60) * 48 - 1440,
                                static_cast<float>(i / 60) * 48 - 1440, static_cast<float>(i % 7) * 16);
            MapDocumentFixture::AddBox(m_Window.m_pDocument.get(), corner, corner + Vector(32, 32, 32));
        }
        m_Window.resize(1280, 1024);
        m_Window.show();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        m_Window.m_pPanels[0]->makeCurrent();
        BrGuiInit();
        // The first frames build the driver's programs.
        m_Window.RequestRedraw();
        m_Window.HeartBeatTimer();
    }
    ~ShownWindow()
    {
        BrGuiShutdown();
        QTE_SetViewServices(nullptr);
    }

    TQteDocumentWindow& Window() { return m_Window; }

private:
    struct Application
    {
        Application() { EnsureOffscreenApplication(); }
    } m_Application;
    ImageLibraryScope m_Library{true};
    MapDocumentFixture m_Maps;
    QTE_Game m_Game{&m_Maps.config};
    QTE_ViewportViewServices m_Services;
    TQteDocumentWindow m_Window;
};

// The render thread's heartbeat when no view asks for a frame: four frame times, the animations and the
// edit time.
void BM_HeartBeatWithNothingToRedraw(benchmark::State& state)
{
    ShownWindow shown(0);
    TQteDocumentWindow& window = shown.Window();
    window.m_pDocument->SetViewportsRedraw(0);
    for (auto _ : state)
        window.HeartBeatTimer();
}
BENCHMARK(BM_HeartBeatWithNothingToRedraw)->Unit(benchmark::kMicrosecond);

// A heartbeat that redraws the four views (3D textured, three 2D wireframe) of a map of 2,834 boxes,
// 17,004 faces, in a window of 1280 x 1024.
void BM_FourViewsOf17000Faces(benchmark::State& state)
{
    ShownWindow shown(2834);
    TQteDocumentWindow& window = shown.Window();
    for (auto _ : state)
    {
        window.RequestRedraw();
        window.HeartBeatTimer();
    }
    state.counters["faces"] = 2834.0 * 6;
}
BENCHMARK(BM_FourViewsOf17000Faces)->Unit(benchmark::kMillisecond);
} // namespace
