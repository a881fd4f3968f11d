#include "engine/GLEntryPoints.h"

#include "document/DrawingUtilities.h"

#include "core/DevTextures.h"
#include "core/TextureImageAccess.h"
#include "document/DocumentViewport.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LookAt.h"
#include "tests/support/ValueScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int CANVAS_SIZE = 64;

// Expands "mMm" into the box's corner: m the minimum, M the maximum, per axis.
std::vector<Vector> Corners(const Vector& mins, const Vector& maxs, const std::vector<const char*>& codes)
{
    std::vector<Vector> corners;
    for (const char* code : codes)
    {
        Vector v;
        for (int axis = 0; axis < 3; ++axis)
            v[axis] = code[axis] == 'M' ? maxs[axis] : mins[axis];
        corners.push_back(v);
    }
    return corners;
}

bool NearByte(uint8_t actual, int expected)
{
    return std::abs(actual - expected) <= 1;
}

// A 64-pixel pane cleared to black, with the views' culling on: counter-clockwise faces are the front
// ones and front faces are dropped.
class DrawingUtilities : public testing::Test
{
protected:
    DrawingUtilities()
    {
        glViewport(0, 0, CANVAS_SIZE, CANVAS_SIZE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
    }

    // An orthographic projection of the world rectangle onto the pane; identity model-view.
    static void Ortho(float left, float right, float bottom, float top)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(left, right, bottom, top, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    GLTestContext gl{CANVAS_SIZE, CANVAS_SIZE};
};
} // namespace

TEST_F(DrawingUtilities, EveryShadedBoxFaceSurvivesCullingSeenFromOutsideInItsShade)
{
    struct Case
    {
        const char* side;
        Vector outward, up;
        int grey;      // colour 0.4
        int greyOfOne; // colour 1, clamped by GL
    };
    const Case cases[] = {
        {"-x", {-1, 0, 0}, {0, 0, 1}, 51, 128}, {"-y", {0, -1, 0}, {0, 0, 1}, 51, 128},
        {"-z", {0, 0, -1}, {0, 1, 0}, 51, 128}, {"+x", {1, 0, 0}, {0, 0, 1}, 153, 255},
        {"+y", {0, 1, 0}, {0, 0, 1}, 153, 255}, {"+z", {0, 0, 1}, {0, 1, 0}, 122, 255},
    };
    const Vector mins(-8, -8, -8), maxs(8, 8, 8);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.side);
        Ortho(-16, 16, -16, 16);
        glLoadMatrixf(LookAtMatrix(c.outward * 50.0f, Vector(0, 0, 0), c.up).m);
        for (float colour : {0.4f, 1.0f})
        {
            glClear(GL_COLOR_BUFFER_BIT);
            DrawShadedBox(mins, maxs, Vector(colour, colour, colour));
            const Rgba centre = gl.pixel(CANVAS_SIZE / 2, CANVAS_SIZE / 2);
            const int expected = colour == 1.0f ? c.greyOfOne : c.grey;
            EXPECT_TRUE(NearByte(centre.r, expected) && centre.g == centre.r && centre.b == centre.r)
                << colour << ": " << int(centre.r) << " " << int(centre.g) << " " << int(centre.b);
        }

        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0.0f, 1.0f, 0.0f);
        DrawSolidBox(mins, maxs);
        EXPECT_EQ(gl.pixel(CANVAS_SIZE / 2, CANVAS_SIZE / 2), (Rgba{0, 255, 0, 255})) << "solid box";
        EXPECT_EQ(gl.pixel(2, 2), BLACK) << "outside the box";
    }
}

TEST_F(DrawingUtilities, EdgeAndQuadVerticesComeInTheirOrder)
{
    const Vector a(1, -2, 3), b(4, 5, 9);
    const std::array<Vector, 24> edges = BuildBoxEdges(a, b);
    const std::vector<Vector> expectedEdges =
        Corners(a, b, {"mmm", "Mmm", "Mmm", "MMm", "MMm", "mMm", "mMm", "mmm", "mmM", "MmM", "MmM", "MMM",
                       "MMM", "mMM", "mMM", "mmM", "mmm", "mmM", "Mmm", "MmM", "MMm", "MMM", "mMm", "mMM"});
    const std::array<Vector, 24> quads = BuildBoxQuads(BBox{3, a, b});
    const std::vector<Vector> expectedQuads =
        Corners(a, b, {"mmm", "Mmm", "MMm", "mMm", "mMM", "MMM", "MmM", "mmM", "mMM", "mMm", "mmm", "mmM",
                       "MmM", "Mmm", "MMm", "MMM", "mmm", "mmM", "MmM", "Mmm", "MMm", "MMM", "mMM", "mMm"});
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_EQ(edges[i], expectedEdges[i]) << "edge vertex " << i;
        EXPECT_EQ(quads[i], expectedQuads[i]) << "quad vertex " << i;
    }

    // A box squeezed to a point keeps all its vertices.
    const Vector point(7, 7, 7);
    for (const Vector& v : BuildBoxEdges(point, point))
        EXPECT_EQ(v, point);
    for (const Vector& v : BuildBoxQuads(BBox{3, point, point}))
        EXPECT_EQ(v, point);
}

TEST_F(DrawingUtilities, ABoxFlatOnOneAxisStillShowsItsOtherSides)
{
    // Flat in z, seen from above: the +z and -z faces coincide and only +z faces the eye.
    Ortho(0, CANVAS_SIZE, 0, CANVAS_SIZE);
    DrawShadedBox(Vector(8, 8, 0), Vector(56, 56, 0), Vector(0.4f, 0.4f, 0.4f));
    EXPECT_TRUE(NearByte(gl.pixel(32, 32).r, 122));
    // Its outline, drawn from the same degenerate corners, covers the rectangle's border.
    glClear(GL_COLOR_BUFFER_BIT);
    DrawBoxOutline(Vector(8.5f, 8.5f, 0), Vector(55.5f, 55.5f, 0), Vector(1, 1, 1));
    EXPECT_EQ(gl.pixel(30, 8), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(gl.pixel(55, 30), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(gl.pixel(30, 30), BLACK);
}

TEST_F(DrawingUtilities, ACircleRunsSinOnTheFirstAxisAndCosOnTheSecondAndClosesOnItsStart)
{
    struct Case
    {
        int a, b, c;
        Vector point0, point63;
    };
    // Centre (32, 30, 0.5), radius 20; point 63 lies at t = 63 * 6.28 / 127.
    const Case cases[] = {
        {0, 1, 2, {32, 50, 0.5f}, {32.52628f, 10.00692f, 0.5f}},
        {1, 0, 2, {52, 30, 0.5f}, {12.00692f, 30.52628f, 0.5f}},
    };
    // Window coordinates are world x and y; window z = 0.5 - world z / 2 / 100, so the centre's z reads
    // 0.4975.
    Ortho(0, CANVAS_SIZE, 0, CANVAS_SIZE);
    for (const Case& c : cases)
    {
        std::vector<float> feedback(128 * 8);
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        DrawCircle(Vector(32, 30, 0.5f), 20.0f, Vector(1, 1, 1), c.a, c.b, c.c);
        const int count = glRenderMode(GL_RENDER);
        // 127 segments, each a token and two points.
        ASSERT_EQ(count, 127 * 7) << c.a;
        auto point = [&](int segment, int end)
        {
            const float* p = &feedback[segment * 7 + 1 + end * 3];
            return Vector(p[0], p[1], p[2]);
        };
        for (int segment = 0; segment < 127; ++segment)
        {
            const float token = feedback[segment * 7];
            ASSERT_TRUE(token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) << segment;
        }
        // The strip is continuous: each segment starts where the one before ended.
        for (int segment = 1; segment < 127; ++segment)
            ASSERT_EQ(point(segment, 0), point(segment - 1, 1)) << segment;
        for (const Vector& p : {point(0, 0), point(126, 1)})
        {
            EXPECT_NEAR(p.x, c.point0.x, 1e-3f) << c.a;
            EXPECT_NEAR(p.y, c.point0.y, 1e-3f) << c.a;
            EXPECT_NEAR(p.z, 0.4975f, 1e-4f) << c.a;
        }
        const Vector p63 = point(63, 0);
        EXPECT_NEAR(p63.x, c.point63.x, 1e-3f) << c.a;
        EXPECT_NEAR(p63.y, c.point63.y, 1e-3f) << c.a;
    }
}

namespace
{
// A 2D top view at a quarter pixel per unit.
struct QuarterZoomView : QTE_DocumentViewport
{
    QTE_Frustum* frustum = nullptr;
    QuarterZoomView()
    {
        m_vViewVectors[VIEW_FORWARD] = Vector(0, 0, -1);
        m_vViewVectors[VIEW_UP] = Vector(0, 1, 0);
        m_vViewVectors[VIEW_RIGHT] = Vector(1, 0, 0);
    }
    QTE_Frustum& ViewFrustum() override { return *frustum; }
    int RenderType() const override { return RENDER_WIREFRAME; }
    float Zoom() const override { return 0.25f; }
};
} // namespace

TEST_F(DrawingUtilities, ABillboardSpansItsPixelSizeAtTheViewsZoomWithItsTextureTurned)
{
    // Red, green in the texture's first row, blue, white in its second.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    qte_texture_s circle = {};
    PictavoImage image = {};
    image.texture = name;
    QTE_PublishTextureImage(&circle, &image);
    ValueScope<qte_texture_s*> circleScope(g_GenericCircleTexture, &circle);

    // 4 world units per pixel: the 8-pixel billboard covers 32 units, pixels 28 to 35 on both axes.
    Ortho(0, 256, 0, 256);
    QuarterZoomView view;
    DrawBillboard(Vector(128, 128, 0), Vector(8, 8, 0), &view);
    struct Case
    {
        int x, y;
        Rgba colour;
    };
    const Rgba RED = {255, 0, 0, 255}, GREEN = {0, 255, 0, 255}, BLUE = {0, 0, 255, 255},
               WHITE = {255, 255, 255, 255};
    const Case cases[] = {
        {28, 28, RED},   {31, 31, RED},   {28, 35, GREEN}, {31, 32, GREEN}, {35, 28, BLUE},  {32, 31, BLUE},
        {35, 35, WHITE}, {32, 32, WHITE}, {27, 30, BLACK}, {36, 30, BLACK}, {30, 27, BLACK}, {30, 36, BLACK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gl.pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;

    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &name);
}

namespace
{
// The GL state the drawing functions may touch.
struct DrawState
{
    bool cull, blend, texture, offsetFill, stipple, depth, vertexArray;
    float colour[4];
    float offsetFactor, offsetUnits;
    int stipplePattern, blendSource, blendDestination;

    static DrawState Read()
    {
        DrawState s = {};
        s.cull = glIsEnabled(GL_CULL_FACE);
        s.blend = glIsEnabled(GL_BLEND);
        s.texture = glIsEnabled(GL_TEXTURE_2D);
        s.offsetFill = glIsEnabled(GL_POLYGON_OFFSET_FILL);
        s.stipple = glIsEnabled(GL_LINE_STIPPLE);
        s.depth = glIsEnabled(GL_DEPTH_TEST);
        s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.offsetFactor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.offsetUnits);
        glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &s.stipplePattern);
        glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
        glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
        return s;
    }

    // Every switch on or off, a colour, an offset of its own, a full stipple pattern and alpha blending.
    static void Set(bool on)
    {
        for (GLenum cap :
             {GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D, GL_POLYGON_OFFSET_FILL, GL_LINE_STIPPLE, GL_DEPTH_TEST})
            on ? glEnable(cap) : glDisable(cap);
        on ? glEnableClientState(GL_VERTEX_ARRAY) : glDisableClientState(GL_VERTEX_ARRAY);
        glColor4f(0.1f, 0.2f, 0.3f, 0.5f);
        on ? glPolygonOffset(2, 3) : glPolygonOffset(0, 0);
        glLineStipple(1, 0xFFFF);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
};

void ExpectState(const DrawState& actual, const DrawState& expected)
{
    EXPECT_EQ(actual.cull, expected.cull) << "cull face";
    EXPECT_EQ(actual.blend, expected.blend) << "blend";
    EXPECT_EQ(actual.texture, expected.texture) << "texture 2D";
    EXPECT_EQ(actual.offsetFill, expected.offsetFill) << "polygon offset fill";
    EXPECT_EQ(actual.stipple, expected.stipple) << "line stipple";
    EXPECT_EQ(actual.depth, expected.depth) << "depth test";
    EXPECT_EQ(actual.vertexArray, expected.vertexArray) << "vertex array";
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual.colour[i], expected.colour[i], 1e-6f) << "colour " << i;
    EXPECT_EQ(actual.offsetFactor, expected.offsetFactor) << "offset factor";
    EXPECT_EQ(actual.offsetUnits, expected.offsetUnits) << "offset units";
    EXPECT_EQ(actual.stipplePattern, expected.stipplePattern) << "stipple pattern";
    EXPECT_EQ(actual.blendSource, expected.blendSource) << "blend source";
    EXPECT_EQ(actual.blendDestination, expected.blendDestination) << "blend destination";
}
} // namespace

TEST_F(DrawingUtilities, EachFunctionLeavesOnlyTheStateItNames)
{
    const Vector mins(10, 10, 0), maxs(20, 20, 0), colour(0.25f, 0.5f, 0.75f);
    QuarterZoomView view;
    struct Case
    {
        const char* name;
        std::function<void()> draw;
        std::function<void(DrawState&)> change;
    };
    auto setColour = [](DrawState& s, const Vector& c)
    {
        s.colour[0] = c.x;
        s.colour[1] = c.y;
        s.colour[2] = c.z;
        s.colour[3] = 1.0f;
    };
    auto outline = [&](DrawState& s)
    {
        // The outline's own polygon offset goes back as it was found.
        setColour(s, colour);
        s.vertexArray = false;
    };
    const Case cases[] = {
        // The +z face is the last one: its shade stays.
        {"shaded box", [&] { DrawShadedBox(mins, maxs, colour); },
         [&](DrawState& s) { setColour(s, colour * 1.2f); }},
        {"solid box", [&] { DrawSolidBox(mins, maxs); }, [](DrawState&) {}},
        {"outline", [&] { DrawBoxOutline(mins, maxs, colour); }, outline},
        {"stippled outline", [&] { DrawBoxOutlineStippled(mins, maxs, colour); },
         [&](DrawState& s)
         {
             outline(s);
             s.stipple = false;
             s.stipplePattern = 0x00FF;
         }},
        {"box quads", [&] { DrawBoxQuads(mins, maxs); }, [](DrawState& s) { s.vertexArray = false; }},
        {"line", [&] { DrawLine(mins, maxs, colour); }, [&](DrawState& s) { setColour(s, colour); }},
        {"circle", [&] { DrawCircle(mins, 5.0f, colour, 0, 1, 2); },
         [&](DrawState& s)
         {
             setColour(s, colour);
             s.vertexArray = false;
         }},
        {"billboard", [&] { DrawBillboard(mins, Vector(8, 8, 0), &view); },
         [&](DrawState& s)
         {
             setColour(s, Vector(1, 1, 1));
             s.texture = true;
             s.blend = false;
             s.cull = true;
             s.blendSource = GL_ONE;
             s.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
         }},
    };
    Ortho(0, CANVAS_SIZE, 0, CANVAS_SIZE);
    for (const Case& c : cases)
    {
        for (bool on : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (on ? ", everything on" : ", everything off"));
            DrawState::Set(on);
            DrawState expected = DrawState::Read();
            c.change(expected);
            c.draw();
            ExpectState(DrawState::Read(), expected);
        }
    }
    DrawState::Set(false);
}

namespace
{
// What the pane holds: its colours and its depths.
struct PaneContents
{
    std::vector<Rgba> colours;
    std::vector<uint32_t> depths;
};

PaneContents ReadPane(const GLTestContext& gl)
{
    PaneContents contents{gl.pixels(), std::vector<uint32_t>(CANVAS_SIZE * CANVAS_SIZE)};
    glReadPixels(0, 0, CANVAS_SIZE, CANVAS_SIZE, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, contents.depths.data());
    return contents;
}

// A view along the world axis: the next axis to the right, the one after up, the depth along the axis
// with the given sign.
void LookAlong(int axis, float depthSign)
{
    float matrix[16] = {};
    matrix[((axis + 1) % 3) * 4 + 0] = 1.0f;
    matrix[((axis + 2) % 3) * 4 + 1] = 1.0f;
    matrix[axis * 4 + 2] = depthSign;
    matrix[15] = 1.0f;
    glLoadMatrixf(matrix);
}
} // namespace

// Gathered point-entity boxes in a view along a world axis leave every pixel and depth as the boxes
// drawn one by one do, whichever way the depth runs and whether equal depths pass: boxes of several
// colours crossing each other in depth, one flat along the view, one squeezed to a point, and a grey
// square half way in depth that hides the farther edges.
TEST_F(DrawingUtilities, GatheredBoxesInAViewAlongAnAxisLeaveThePixelsAndDepthsOfBoxesDrawnOneByOne)
{
    struct Box
    {
        Vector mins, maxs, colour;
    };
    const Box boxes[] = {
        {{6.5f, 6.5f, -30}, {40.5f, 30.5f, 20}, {1, 0, 0}},
        {{20.5f, 12.5f, -10}, {50.5f, 50.5f, 40}, {0, 1, 0}},
        {{6.5f, 6.5f, -40}, {40.5f, 30.5f, -35}, {0, 0, 1}},
        {{30.5f, 2.5f, 5}, {60.5f, 40.5f, 5}, {1, 1, 0}},
        {{10.5f, 40.5f, -20}, {10.5f, 40.5f, -20}, {1, 0, 1}},
        {{15, 20, -25}, {45, 58, 30}, {0, 1, 1}},
    };
    // A box on the view's own axes: x to the right, y up, z the depth.
    const auto inView = [](const Vector& v, int axis)
    {
        Vector world;
        world[(axis + 1) % 3] = v.x;
        world[(axis + 2) % 3] = v.y;
        world[axis] = v.z;
        return world;
    };
    const auto frame = [&](int axis, bool gathered)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(0.5f, 0.5f, 0.5f);
        glBegin(GL_QUADS);
        for (const Vector& corner :
             {Vector(24, 4, 0), Vector(44, 4, 0), Vector(44, 60, 0), Vector(24, 60, 0)})
        {
            const Vector world = inView(corner, axis);
            glVertex3f(world.x, world.y, world.z);
        }
        glEnd();
        std::optional<QTE_BoxGathering> gathering;
        if (gathered)
            gathering.emplace();
        for (const Box& box : boxes)
            DrawBoxOutline(inView(box.mins, axis), inView(box.maxs, axis), box.colour);
        gathering.reset();
        return ReadPane(gl);
    };
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    Ortho(0, CANVAS_SIZE, 0, CANVAS_SIZE);
    for (GLenum depthFunction : {GL_LESS, GL_LEQUAL})
    {
        glDepthFunc(depthFunction);
        for (int axis = 0; axis < 3; ++axis)
        {
            for (float depthSign : {1.0f, -1.0f})
            {
                SCOPED_TRACE("axis " + std::to_string(axis) + ", depth sign " + std::to_string(depthSign) +
                             (depthFunction == GL_LESS ? ", less" : ", less or equal"));
                LookAlong(axis, depthSign);
                const PaneContents alone = frame(axis, false);
                const PaneContents gathered = frame(axis, true);
                EXPECT_TRUE(gathered.colours == alone.colours) << "colours differ";
                EXPECT_TRUE(gathered.depths == alone.depths) << "depths differ";
                // The boxes did draw: their colours are not greys.
                EXPECT_NE(std::count_if(alone.colours.begin(), alone.colours.end(),
                                        [](const Rgba& c) { return c.r != c.g || c.g != c.b; }),
                          0);
            }
        }
    }
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
}
