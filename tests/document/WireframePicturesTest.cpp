#include "engine/GLEntryPoints.h"

#include "document/WireframePictures.h"

#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;
// The view covers part of the framebuffer only, as a view's viewport may.
constexpr int VIEW_LEFT = 8;
constexpr int VIEW_BOTTOM = 4;
constexpr int VIEW_WIDTH = 80;
constexpr int VIEW_HEIGHT = 56;
// The canvas the lines are drawn on reaches the viewport's far corner.
constexpr size_t CANVAS_PIXELS = (VIEW_LEFT + VIEW_WIDTH) * (VIEW_BOTTOM + VIEW_HEIGHT);

// What a frame left in the framebuffer.
struct Frame
{
    std::vector<Rgba> colours;
    std::vector<uint32_t> depths;
};

// A framebuffer with a view's state: pixel units with y up, depth from -z, the nearer fragment wins.
class WireframePictures : public testing::Test
{
protected:
    WireframePictures()
    {
        qe_gl_load_entry_points();
        glViewport(VIEW_LEFT, VIEW_BOTTOM, VIEW_WIDTH, VIEW_HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, VIEW_WIDTH, 0, VIEW_HEIGHT, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_TEXTURE_2D);
        glPointSize(4.0f);
    }

    // What the frame has before the lines: a grey background and a blue square half way in depth that
    // hides the farther lines crossing it.
    static void DrawBeforeTheLines()
    {
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex3f(20, 10, 0);
        glVertex3f(50, 10, 0);
        glVertex3f(50, 40, 0);
        glVertex3f(20, 40, 0);
        glEnd();
    }

    // Lines and points of three colours at depths before and behind the square, crossing each other.
    QTE_WireCounts DrawLines()
    {
        ++linesDrawn;
        const float lines[][6] = {
            {2, 15.5f, -20, 78, 15.5f, -20}, // behind the square
            {2, 25.5f, 20, 78, 25.5f, 20},   // before it
            {30.5f, 2, 10, 30.5f, 54, 10},   // before it, crossing both
            {5, 5, 30, 70, 50, -30},         // sloping in depth
            {60.5f, 2, -40, 60.5f, 54, 40},
        };
        const float colours[][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
        glBegin(GL_LINES);
        for (int i = 0; i < 5; ++i)
        {
            glColor3fv(colours[i]);
            glVertex3fv(lines[i]);
            glVertex3fv(lines[i] + 3);
        }
        glEnd();
        glColor3f(1, 1, 1);
        glBegin(GL_POINTS);
        glVertex3f(30, 15, 5);
        glVertex3f(35, 30, -10);
        glVertex3f(77, 53, 0);
        glEnd();
        return {10, 3};
    }

    static Frame Read()
    {
        Frame frame;
        frame.colours.resize(WIDTH * HEIGHT);
        frame.depths.resize(WIDTH * HEIGHT);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, frame.colours.data());
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, frame.depths.data());
        return frame;
    }

    // The frame with the lines drawn as always.
    Frame DirectFrame()
    {
        DrawBeforeTheLines();
        DrawLines();
        return Read();
    }

    // The frame through the pictures: whether a picture was put down, what the drawing reported.
    Frame PictureFrame(bool& pictured, QTE_WireCounts& counts)
    {
        DrawBeforeTheLines();
        counts = {};
        pictured = pictures.Draw(
            inputs, [this] { return DrawLines(); }, counts);
        if (!pictured)
            DrawLines();
        return Read();
    }

    static int Differences(const Frame& a, const Frame& b)
    {
        int differing = 0;
        for (size_t i = 0; i < a.colours.size(); ++i)
        {
            if (a.colours[i] == b.colours[i] && a.depths[i] == b.depths[i])
                continue;
            if (++differing <= 8)
                ADD_FAILURE() << "pixel " << i % WIDTH << "," << i / WIDTH << ": "
                              << testing::PrintToString(a.colours[i]) << " depth " << a.depths[i]
                              << " against " << testing::PrintToString(b.colours[i]) << " depth "
                              << b.depths[i];
        }
        return differing;
    }

    GLTestContext gl{WIDTH, HEIGHT};
    QTE_WireframePictures pictures;
    QTE_WirePictureInputs inputs;
    int linesDrawn = 0;
};
} // namespace

TEST_F(WireframePictures, LinesDrawnTwiceAreLaidDownAsAPictureWithTheirPixelsAndDepth)
{
    const Frame direct = DirectFrame();
    ASSERT_GT(linesDrawn, 0);
    // The square hides part of the farther red line; the nearer green one crosses it.
    const auto at = [&](int x, int y) { return direct.colours[static_cast<size_t>(y * WIDTH + x)]; };
    EXPECT_EQ(at(VIEW_LEFT + 35, VIEW_BOTTOM + 15), BLUE);
    EXPECT_EQ(at(VIEW_LEFT + 10, VIEW_BOTTOM + 15), RED);
    EXPECT_EQ(at(VIEW_LEFT + 35, VIEW_BOTTOM + 25), GREEN);

    // First the lines are drawn as always, then into a picture that is put down, then the picture alone.
    const struct
    {
        bool pictured;
        bool reused;
        int linesDrawn;
    } frames[] = {{false, false, 1}, {true, false, 1}, {true, true, 0}, {true, true, 0}};
    for (size_t i = 0; i < std::size(frames); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i));
        linesDrawn = 0;
        bool pictured = false;
        QTE_WireCounts counts;
        const Frame frame = PictureFrame(pictured, counts);
        EXPECT_EQ(pictured, frames[i].pictured);
        EXPECT_EQ(pictures.LastReused(), frames[i].reused);
        EXPECT_EQ(linesDrawn, frames[i].linesDrawn);
        EXPECT_EQ(Differences(frame, direct), 0);
        if (pictured)
            EXPECT_EQ(counts.lineVertices, 10u);
    }
    // One picture of the view and the canvas it was drawn on.
    EXPECT_EQ(pictures.MemoryBytes(), (VIEW_WIDTH * VIEW_HEIGHT + CANVAS_PIXELS) * 8);
}

TEST_F(WireframePictures, AnythingTheLinesDependOnDrawsThemAgain)
{
    const struct
    {
        const char* name;
        std::function<void(QTE_WirePictureInputs&)> change;
    } changes[] = {
        {"the batches", [](QTE_WirePictureInputs& in) { ++in.content; }},
        {"the visible area", [](QTE_WirePictureInputs& in) { in.visible[0] += 16; }},
        {"the zoom", [](QTE_WirePictureInputs& in) { in.zoom = 2.0f; }},
        {"the contrast colour", [](QTE_WirePictureInputs& in) { in.contrast[1] = 0.5f; }},
        {"vertex points", [](QTE_WirePictureInputs& in) { in.vertices = !in.vertices; }},
        {"the model-view matrix", [](QTE_WirePictureInputs&) { glTranslatef(3, 0, 0); }},
        {"the projection",
         [](QTE_WirePictureInputs&)
         {
             glMatrixMode(GL_PROJECTION);
             glScalef(1, 1, 0.5f);
             glMatrixMode(GL_MODELVIEW);
         }},
        {"the viewport", [](QTE_WirePictureInputs&) { glViewport(VIEW_LEFT, 0, VIEW_WIDTH, VIEW_HEIGHT); }},
        {"the depth test", [](QTE_WirePictureInputs&) { glDepthFunc(GL_LEQUAL); }},
        {"the line width", [](QTE_WirePictureInputs&) { glLineWidth(2.0f); }},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.name);
        bool pictured = false;
        QTE_WireCounts counts;
        for (int i = 0; i < 3; ++i)
            PictureFrame(pictured, counts);
        ASSERT_TRUE(pictures.LastReused());
        c.change(inputs);
        const Frame direct = DirectFrame();
        linesDrawn = 0;
        const Frame frame = PictureFrame(pictured, counts);
        EXPECT_FALSE(pictured);
        EXPECT_EQ(linesDrawn, 1);
        EXPECT_EQ(Differences(frame, direct), 0);
    }
    // However many views came and went, a few pictures are kept.
    EXPECT_LE(pictures.MemoryBytes(),
              (QTE_WireframePictures::MAX_PICTURES * VIEW_WIDTH * VIEW_HEIGHT + CANVAS_PIXELS) * 8);
}

TEST_F(WireframePictures, UnderAnyOtherStateTheLinesAreAlwaysDrawn)
{
    const struct
    {
        const char* name;
        std::function<void()> set;
        std::function<void()> reset;
    } states[] = {
        {"blending", [] { glEnable(GL_BLEND); }, [] { glDisable(GL_BLEND); }},
        {"smooth lines", [] { glEnable(GL_LINE_SMOOTH); }, [] { glDisable(GL_LINE_SMOOTH); }},
        {"stencil test", [] { glEnable(GL_STENCIL_TEST); }, [] { glDisable(GL_STENCIL_TEST); }},
        {"scissor test", [] { glEnable(GL_SCISSOR_TEST); }, [] { glDisable(GL_SCISSOR_TEST); }},
        {"lighting", [] { glEnable(GL_LIGHTING); }, [] { glDisable(GL_LIGHTING); }},
        {"a texture on the second unit",
         []
         {
             glActiveTexture(GL_TEXTURE1);
             glEnable(GL_TEXTURE_2D);
             glActiveTexture(GL_TEXTURE0);
         },
         []
         {
             glActiveTexture(GL_TEXTURE1);
             glDisable(GL_TEXTURE_2D);
             glActiveTexture(GL_TEXTURE0);
         }},
        {"no depth test", [] { glDisable(GL_DEPTH_TEST); }, [] { glEnable(GL_DEPTH_TEST); }},
        {"farther wins", [] { glDepthFunc(GL_GREATER); }, [] { glDepthFunc(GL_LESS); }},
        {"no depth writes", [] { glDepthMask(GL_FALSE); }, [] { glDepthMask(GL_TRUE); }},
        {"a colour mask", [] { glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE); },
         [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }},
    };
    for (const auto& state : states)
    {
        SCOPED_TRACE(state.name);
        ++inputs.content;
        state.set();
        for (int i = 0; i < 3; ++i)
        {
            bool pictured = true;
            QTE_WireCounts counts;
            PictureFrame(pictured, counts);
            EXPECT_FALSE(pictured);
        }
        state.reset();
    }
    EXPECT_EQ(pictures.MemoryBytes(), 0u);
}
