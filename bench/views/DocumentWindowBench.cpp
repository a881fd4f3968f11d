// The document window's heartbeat: idle, and drawing its four views of a large map.
#include "bench/views/ShownWindow.h"
#include "document/Document.h"
#include "tests/support/CheckerTexture.h"
#include "views/GLPanel.h"

#include <benchmark/benchmark.h>

namespace
{
// A shown window of 1280 x 1024 over boxes of six faces laid out on a grid, all of one loaded texture.
class BoxesWindow : public ShownWindow
{
public:
    explicit BoxesWindow(int boxes) : ShownWindow(1280, 1024), m_Bricks("BRICK", 0xFF2040C0u, 0xFF80A0F0u)
    {
        Maps().emo.image = &m_Bricks.image;
        for (int i = 0; i < boxes; ++i)
        {
            const Vector corner(static_cast<float>(i % 60) * 48 - 1440,
                                static_cast<float>(i / 60) * 48 - 1440, static_cast<float>(i % 7) * 16);
            MapDocumentFixture::AddBox(&Document(), corner, corner + Vector(32, 32, 32));
        }
        DrawFourViews();
    }
    ~BoxesWindow() { Window().m_pPanels[0]->makeCurrent(); }

private:
    CheckerTexture m_Bricks;
};

// The render thread's heartbeat when no view asks for a frame: four frame times, the animations and the
// edit time.
void BM_HeartBeatWithNothingToRedraw(benchmark::State& state)
{
    BoxesWindow shown(0);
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
    BoxesWindow shown(2834);
    for (auto _ : state)
        shown.DrawFourViews();
    state.counters["faces"] = 2834.0 * 6;
}
BENCHMARK(BM_FourViewsOf17000Faces)->Unit(benchmark::kMillisecond);
} // namespace
