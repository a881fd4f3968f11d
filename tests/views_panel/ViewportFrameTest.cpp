// Viewport frames drawn into offscreen panels and read back as a user sees them.
#include "tests/views_panel/ViewWindow.h"

#include "brgui/HostBinding.h"
#include "core/EditorOptions.h"
#include "document/Document.h"
#include "plugin_host/RenderHostSlots.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "tests/plugin_host/RecordingPlugins.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/XfntBuilder.h"

#include <QPushButton>
#include <cmath>
#include <vector>

namespace
{
// Opaque black: the background that the scans below treat as empty.
constexpr QRgb BLACK_PIXEL = 0xFF000000;
// Equal to the main grid colour that the grid test sets, {0, 255, 0}.
constexpr QRgb MAIN = 0xFF00FF00;
// Equal to the blue that the grid test gives the 64-unit, quarter-world and world lines.
constexpr QRgb HIGHLIGHT = 0xFF0000FF;

// The number of pixels exactly equal to the colour, or 0 for an empty image.
int Count(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// Points the document's render and simulation plugins at recording plugins, so that tests can
// count slot calls. The destructor clears both pointers because the plugins are destroyed before
// the window in the base class, whose document would otherwise keep pointers to them.
class ViewportFrame : public ViewWindowTest
{
protected:
    ViewportFrame()
    {
        window.m_pDocument->m_pRenderPlugin = plugins.render.get();
        window.m_pDocument->m_pGameSimPlugin = plugins.simulation.get();
    }
    ~ViewportFrame() override
    {
        window.m_pDocument->m_pRenderPlugin = nullptr;
        window.m_pDocument->m_pGameSimPlugin = nullptr;
    }
    // How many calls the named slot has recorded so far.
    int Calls(const char* slot) const { return static_cast<int>(plugins.CallsOf(slot).size()); }

    RecordingPlugins plugins;
};
} // namespace

TEST_F(ViewportFrame, HiddenSmallGridLeavesMainLinesEightPixelsApart)
{
    QTE_GridOptions& grid = EditorOptions.GridOptions;
    grid.m_cMainColor = {0, 255, 0};
    // The 64-unit, quarter-world and world lines in one colour.
    grid.m_c64thColor = grid.m_c1024thColor = grid.m_cAxisColor = {0, 0, 255};
    window.m_iGridStep = 16;
    QTE_Viewport& top = View(1);
    // The pixel arithmetic below relies on the top view starting at zoom 0.25.
    ASSERT_EQ(top.m_fZoom, 0.25f);
    top.m_fPanX = -2560;
    top.m_fPanY = 1920;

    // Row 36 (below the "Режим" button) shows world y = 1920 - 144, between two horizontal lines. 16 x 0.25 =
    // 4 pixels would be too close, so the lines stand every 32 units: 8 pixels, every other one a 64-unit
    // line.
    const QImage image = Frame(1);
    constexpr int ROW = 36;
    std::vector<int> columns;
    for (int x = 0; x < WIDTH; ++x)
    {
        const QRgb pixel = image.pixel(x, ROW);
        if (pixel != BLACK_PIXEL)
            columns.push_back(x);
    }
    // -2560 is a multiple of 64, so a line falls on column 0, and 640 / 8 = 80 lines cross the
    // row.
    ASSERT_EQ(columns.size(), static_cast<size_t>(WIDTH / 8));
    for (size_t i = 1; i < columns.size(); ++i)
    {
        EXPECT_EQ(columns[i] - columns[i - 1], 8) << columns[i];
        const QRgb previous = image.pixel(columns[i - 1], ROW);
        const QRgb current = image.pixel(columns[i], ROW);
        // Neighbouring lines alternate between the main and the highlight colour, whichever of the
        // two comes first.
        EXPECT_TRUE((previous == MAIN && current == HIGHLIGHT) || (previous == HIGHLIGHT && current == MAIN))
            << columns[i];
    }
}

TEST_F(ViewportFrame, ThreeDimensionalViewShowsTheAxesInRedGreenBlue)
{
    // With the 3D grid off, only the axes add pure colours to the frame.
    EditorOptions.GridOptions.m_bShowIn3D = false;
    QTE_Viewport& perspective = View(0);
    // Close to the origin, looking at it from above the first quadrant.
    perspective.m_Camera.SetPosition(Vector(-40, -40, 40));
    const QImage image = Frame(0);
    // Each of pure red, green and blue must cover more than five pixels.
    EXPECT_GT(Count(image, 0xFFFF0000), 5);
    EXPECT_GT(Count(image, 0xFF00FF00), 5);
    EXPECT_GT(Count(image, 0xFF0000FF), 5);
}

TEST_F(ViewportFrame, FrameRateTextStartsFivePixelsRightOfTheModeButton)
{
    EditorOptions.GridOptions.m_bShowIn3D = false;
    View(0).m_Camera.SetPosition(Vector(5000, 5000, 5000)); // the axes far out of sight
    ImageLibraryScope library;
    // The font is written into the image library's directory before BrGuiInit, which runs with the
    // panel's context current.
    library.dir().write("GLFont.xft", XfntBuilder().glyph('3', 0, 4, 10, 5).glyph('D', 0, 4, 10, 5).build());
    ASSERT_TRUE(Panel(0).makeCurrent());
    BrGuiInit();
    const QImage image = Frame(0);
    BrGuiShutdown();

    // At least as wide as laid out; wider where its picture and caption need it.
    const int button = window.m_pModeButtons[0]->width();
    ASSERT_GE(button, 65);
    // The panel shows the button over the frame's first columns.
    int left = WIDTH;
    // Scans the top 20 rows to the right of the button for the leftmost drawn column.
    for (int y = 0; y < 20; ++y)
        for (int x = button; x < WIDTH; ++x)
            if (image.pixel(x, y) != BLACK_PIXEL)
                left = std::min(left, x);
    EXPECT_EQ(left, button + 5);
    // White, the inverse of the black background.
    EXPECT_EQ(image.pixel(button + 6, 8), 0xFFFFFFFF);
}

TEST_F(ViewportFrame, ForwardSpeedMovesTheCameraTwicePerFrame)
{
    QTE_Viewport& perspective = View(0);
    // A frame time of 0.02 with forward speed 1000 moves the camera 16 units. The length of the
    // step is compared, so the camera's heading does not matter.
    perspective.m_fFrameTime = 0.02f;
    perspective.HandleMoveKey(1000, true);
    const Vector start = perspective.m_Camera.m_vPosition;
    Frame(0);
    const Vector moved = perspective.m_Camera.m_vPosition - start;
    EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z), 16.0f, 1e-3f);
}

TEST_F(ViewportFrame, PickOnEmptySpaceLeavesThePixelsAndTheRenderTypeReturnsToTextured)
{
    QTE_Viewport& top = View(1);
    top.m_iRenderType = QTE_DocumentViewport::RENDER_FLAT;
    const QImage before = Frame(1);
    int picks = 0;
    // Starts as a non-null value that is never dereferenced, so the check below shows that the
    // callback set it to nullptr.
    QTE_SelectableObject* picked = reinterpret_cast<QTE_SelectableObject*>(1);
    window.m_pDocument->QueuePick(&top, 100, 100,
                                  [&](QTE_SelectableObject* object, int)
                                  {
                                      ++picks;
                                      picked = object;
                                  });
    const QImage after = Frame(1);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(picked, nullptr);
    // Drawing the pick leaves nothing on screen: the second frame equals the first.
    EXPECT_EQ(after, before);
    // After the pick, the render type returns to the value the test's name calls textured, not the
    // view's flat.
    EXPECT_EQ(g_iCurrentRenderType, 1);
}

TEST_F(ViewportFrame, RedrawDrawsNothingWithoutAGameOrForAnInactiveWindow)
{
    // Two redraws that must draw nothing: the first without a game, the second with the window
    // inactive.
    window.m_pGame = nullptr;
    View(1).Redraw();
    window.m_pGame = &game;
    window.m_bActiveChild = false;
    View(1).Redraw();
    EXPECT_EQ(Calls("BeginFrame"), 0);
    // No frame was drawn, so the panel never made a context.
    EXPECT_EQ(Panel(1).descriptor(), nullptr) << "no frame, no context";
}

TEST_F(ViewportFrame, GrabAfterARedrawShowsThatFrameWithoutDrawingAgain)
{
    EditorOptions.GridOptions.m_bShowIn2D = false;
    EditorOptions.GridOptions.m_cViewportBackground2D = {10, 20, 30};
    const QImage image = Frame(2);
    EXPECT_EQ(image.pixel(320, 200), qRgb(10, 20, 30));
    // One frame calls BeginFrame twice, once per projection set-up, and the grab adds no further
    // calls.
    EXPECT_EQ(Calls("BeginFrame"), 2) << "one frame, two projection set-ups";
}

TEST_F(ViewportFrame, RenderPluginStartsEachSetUpAndReadsThe3DViewsCamera)
{
    QTE_Viewport& perspective = View(0);
    perspective.m_fFrameTime = 0.25f;
    Frame(0);
    Frame(0);
    // Two frames of two set-ups each.
    EXPECT_EQ(Calls("BeginFrame"), 4);
    EXPECT_EQ(Calls("OnViewportDraw"), 0);
    EXPECT_EQ(Calls("OnViewportOverlay"), 0);

    re_camera_s camera;
    float frameTime, clock;
    ASSERT_TRUE(plugins.FrameView(camera, frameTime, clock));
    const QTE_Camera& own = perspective.m_Camera;
    // The 3D view's starting position, passed to the plugin as its camera origin.
    EXPECT_EQ(camera.origin, Vector(-500, -500, 500));
    EXPECT_EQ(camera.forward, own.m_vForward);
    EXPECT_EQ(camera.up, own.m_vUp);
    EXPECT_EQ(camera.right, own.m_vRight);
    EXPECT_EQ(frameTime, 0.25f);
    EXPECT_GE(clock, 0.0f);
    // The clock is in seconds, so it is bounded by the stopwatch's milliseconds times 0.001.
    EXPECT_LE(clock, static_cast<float>(perspective.m_Stopwatch.Elapsed()) * 0.001f);

    plugins.Forget();
    // With simulation on, the draw and overlay slots follow the frame's two BeginFrame calls.
    perspective.m_bSimulation = true;
    Frame(0);
    const std::vector<std::string> expected = {"BeginFrame", "BeginFrame", "OnViewportDraw",
                                               "OnViewportOverlay"};
    EXPECT_EQ(plugins.Slots(), expected);
}

TEST_F(ViewportFrame, HiddenReferencePictureDrawsNothing)
{
    EditorOptions.GridOptions.m_bShowIn2D = false;
    const QImage without = Frame(1);
    QTE_Reference& reference = View(1).m_Reference;
    // A zero-initialised picture, which is expected to draw nothing.
    PictavoImage picture{};
    reference.image = &picture;
    reference.size = Vector(512, 256, 0);
    reference.offset = Vector(-2560, 1920, 0);
    const QImage hidden = Frame(1);
    // Cleared before the local picture goes out of scope, because the view outlives it.
    reference.image = nullptr;
    EXPECT_EQ(hidden, without);
}
