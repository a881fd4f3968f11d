/*
 * Draws a box brush into a 64-pixel offscreen GL context and reads pixels back to check what each
 * draw call paints in 3D and in flat (2D) views. The fixture maps world units to pixels with an
 * orthographic projection, clears to black and installs its own viewport as the document's current
 * one, so each test can change the render type through a field. Installing FlatView through
 * QTE_SetViewServices switches a test to 2D drawing. The destructor removes the view services and
 * restores the saved editor options, so the next test starts from the defaults.
 */
#include "engine/GLEntryPoints.h"

#include "core/EditorOptions.h"
#include "core/Frustum.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/MapFace.h"
#include "document/RenderQue.h"
#include "tests/document/BrushFixture.h"
#include "tests/document/DocumentFixture.h"
#include "tests/document/FaceFixture.h"
#include "tests/document/FlatView.h"
#include "tests/document/QueuedObjects.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// Width and height of both the GL surface and the ortho volume, so one world unit covers exactly
// one pixel.
constexpr int SIZE = 64;

// The brush's draw code reads frustum and render type through these overrides, so a test steers
// the drawing by assigning the fields.
struct Viewport : QTE_DocumentViewport
{
    QTE_Frustum frustum;
    int renderType = RENDER_TEXTURED;
    QTE_Frustum& ViewFrustum() override { return frustum; }
    int RenderType() const override { return renderType; }
};

// World units are pixels: x and y from 0 to 64 looking down z, over black; the brush is the box
// (8, 8, -8)-(56, 56, 8) in the document's current viewport.
class BrushDrawing : public testing::Test
{
protected:
    BrushDrawing()
    {
        // The whole options struct is copied so the destructor can undo any change a test makes,
        // m_bSelectByHandle included.
        saved = EditorOptions;
        EditorOptions.m_bSelectByHandle = false;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The z range of -10 to 10 holds the brush's -8 to 8 depth, so no face is clipped by the
        // near or far plane.
        glOrtho(0, SIZE, 0, SIZE, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        // The brush reaches the viewport through its document, so both links are needed before
        // anything is drawn.
        scope.document->m_pCurrentViewport = &viewport;
        brush->m_pDocument = scope.document.get();
    }
    ~BrushDrawing() override
    {
        EditorOptions = saved;
        // Removes any flat view a test installed, so the next test draws in 3D again.
        QTE_SetViewServices(nullptr);
    }

    Rgba At(int x, int y) const { return gl.pixel(x, y); }

    // Members are built in declaration order and destroyed in reverse, so the GL context exists
    // before every other member and goes last.
    GLTestContext gl{SIZE, SIZE};
    ActiveDocumentScope scope{1};
    SizedTexture texture{"wall", 64, 64};
    // The box spans 8 to 56 in x and y, leaving an 8-pixel black border on each side of the
    // 64-pixel view.
    std::unique_ptr<QTE_BrushObject> brush = BoxBrush(&texture.texture, Vector(8, 8, -8), Vector(56, 56, 8));
    Viewport viewport;
    FlatView flatView;
    QTE_EditorOptions saved;
};
} // namespace

TEST_F(BrushDrawing, ShapeIsTheOutlineInA2DViewAndTheFacesIn3D)
{
    // With no flat view and a textured render type the faces are filled, so the centre pixel (32,
    // 32) is painted.
    brush->DrawShape();
    EXPECT_EQ(At(32, 32), WHITE) << "3D: the faces";

    QTE_SetViewServices(&flatView);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    brush->DrawShape();
    EXPECT_EQ(At(32, 32), BLACK) << "2D: the inside cannot be picked";
    // x = 10 is 2 pixels inside the box's edge at 8, and y = 54 is 2 inside the edge at 56, so the
    // outline is drawn more than one pixel wide.
    EXPECT_EQ(At(10, 32), WHITE) << "within the wide outline";
    EXPECT_EQ(At(32, 54), WHITE);
}

TEST_F(BrushDrawing, SelectByHandlePicksOnlyTheCentreSquareInWireframe2DViews)
{
    EditorOptions.m_bSelectByHandle = true;
    QTE_SetViewServices(&flatView);
    viewport.renderType = QTE_DocumentViewport::RENDER_WIREFRAME;
    brush->DrawShape();
    // (32, 32) and (28, 35) lie in the small centre square; (38, 32) is 6 pixels to the side and
    // (10, 32) on the outline, and both stay black.
    EXPECT_EQ(At(32, 32), WHITE);
    EXPECT_EQ(At(28, 35), WHITE);
    EXPECT_EQ(At(38, 32), BLACK);
    EXPECT_EQ(At(10, 32), BLACK);

    // Other render types pick on the faces.
    viewport.renderType = QTE_DocumentViewport::RENDER_TEXTURED;
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    brush->DrawShape();
    // (45, 45) is clear of both the centre square and the outline, so white there shows the faces
    // themselves are drawn.
    EXPECT_EQ(At(45, 45), WHITE);
}

TEST_F(BrushDrawing, HandlesIn2DAreColouredPointsJoinedByEdgeLines)
{
    // A tetrahedron, so that seen from above no edge midpoint covers a vertex.
    const Vector a(8, 8, -8), b(56, 8, -8), c(8, 56, -8), d(32, 32, 8);
    QTE_BrushObject tetrahedron;
    tetrahedron.m_pDocument = scope.document.get();
    for (auto corners : {std::initializer_list<Vector>{a, b, c}, {a, b, d}, {a, c, d}, {b, c, d}})
        tetrahedron.AddFace(MakeFace(&texture.texture, corners, &tetrahedron).release());
    // The counts are checked straight after AddFace, with no separate build call: four corners and
    // six edges.
    ASSERT_EQ(tetrahedron.m_VertexHandles.count, 4u);
    ASSERT_EQ(tetrahedron.m_EdgeHandles.count, 6u);
    // AddVertexHandle hands back b's existing handle rather than adding one, so this marks the
    // corner b as selected.
    tetrahedron.m_VertexHandles[tetrahedron.AddVertexHandle(b)].m_bSelected = true;

    QTE_SetViewServices(&flatView);
    tetrahedron.DrawHandles();
    // Points are 10 pixels wide; the lines drawn after them cross their middles, so each is read
    // beside its lines.
    EXPECT_EQ(At(5, 11), WHITE);
    // b is at (56, 8); (59, 11) is 3 pixels off both lines meeting there, and the selected corner
    // reads red while a at (8, 8) reads white.
    EXPECT_EQ(At(59, 11), RED);
    // The midpoint of a-b is (32, 8); reading 2 left and 3 up avoids the line through it.
    EXPECT_EQ(At(30, 11), YELLOW) << "midpoint of a-b";
    // The midpoint of a-d is (20, 20) seen from above; (22, 18) sits beside the a-d line.
    EXPECT_EQ(At(22, 18), YELLOW) << "midpoint of a-d";
    // The line along y = 8 lies on the border of two pixel rows.
    EXPECT_TRUE(At(44, 8) == MAGENTA || At(44, 7) == MAGENTA) << "edge line";
    // 4 pixels above the a-b line and clear of every point, so the edge lines are thin.
    EXPECT_EQ(At(44, 12), BLACK);
}

TEST_F(BrushDrawing, TranslucentFacesAndFacesBeingEditedGoThroughTheRenderQueue)
{
    QTE_RenderQue& que = *scope.document->m_pRenderQue;

    // With this flag on the texture, DrawTextured adds each of the six faces to the queue and
    // draws nothing directly.
    texture.record.flags = 0x4;
    brush->DrawTextured();
    EXPECT_EQ(QueuedObjects(que).size(), 6u);
    EXPECT_EQ(At(32, 32), BLACK) << "nothing drawn before the queue is flushed";
    que.Flush();
    EXPECT_TRUE(QueuedObjects(que).empty());
    EXPECT_NE(At(32, 32), BLACK) << "the flush draws the faces";

    // Sky faces are left out of the effects view.
    glClear(GL_COLOR_BUFFER_BIT);
    // With this flag and the effects render type the faces are neither queued nor drawn.
    texture.record.flags = 0x1;
    viewport.renderType = QTE_DocumentViewport::RENDER_EFFECTS;
    brush->DrawTextured();
    EXPECT_TRUE(QueuedObjects(que).empty());
    EXPECT_EQ(At(32, 32), BLACK);

    texture.record.flags = 0;
    viewport.renderType = QTE_DocumentViewport::RENDER_TEXTURED;
    // Being vertex-edited: selected while the window has the vertex tool chosen.
    struct VertexToolWindow : RecordingWindow
    {
        // The document's window reports the vertex tool; together with m_bSelected this sends the
        // faces to the queue with no texture flags set.
        int ActiveToolId() const override { return TOOL_VERTEX; }
    } window;
    scope.document->m_pWindow = &window;
    brush->m_bSelected = true;
    brush->DrawTextured();
    EXPECT_EQ(QueuedObjects(que).size(), 6u);
    que.Flush();
    // Unhooked before the local window goes out of scope, as the document belongs to the fixture
    // and lives on.
    scope.document->m_pWindow = nullptr;
}
