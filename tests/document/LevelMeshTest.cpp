/*
 * Renders a QTE_LevelMesh built by LevelMeshBuilder into a 64×64 GL context through a top
 * viewport, then reads pixels back. It checks which colours each render type draws, that index
 * width changes at the 65535-vertex boundary, and that drawing leaves no buffers or client arrays
 * bound. It also checks that a document under render method 2 draws its level mesh instead of its
 * brushes, that it frees the mesh's GL buffers when destroyed, and that a new document has no
 * mesh. The fixture loads GL entry points and makes two 2×2 solid textures for each test, deleting
 * them afterwards.
 */
#include "document/LevelMesh.h"

#include "engine/GLEntryPoints.h"

#include "core/EditorOptions.h"
#include "document/Document.h"
#include "tests/document/DocumentFixture.h"
#include "tests/document/FaceFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LevelMeshBuilder.h"
#include "tests/support/ShaderTestScope.h"
#include "tests/support/TopViewport.h"
#include "tests/support/ValueScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// At this size one world unit covers one pixel.
constexpr int MESH_VIEW_SIZE = 64;

// A square of pixels (world units) with one colour at its corners.
void AddSquare(LevelMeshBuilder& builder, QTE_DocTexture* texture, float left, float bottom, float size,
               const Vector& colour)
{
    // The corners run counter-clockwise seen from +z with texture coordinates 0 to 1, split into
    // triangles abc and acd.
    const uint32_t a = builder.Vertex(Vector(left, bottom, 0), Vector2D(0, 0), colour);
    const uint32_t b = builder.Vertex(Vector(left + size, bottom, 0), Vector2D(1, 0), colour);
    const uint32_t c = builder.Vertex(Vector(left + size, bottom + size, 0), Vector2D(1, 1), colour);
    const uint32_t d = builder.Vertex(Vector(left, bottom + size, 0), Vector2D(0, 1), colour);
    builder.Triangles(texture, {a, b, c, a, c, d});
}

// Pixels are world units, y up.
void LoadPixelMatrices()
{
    glViewport(0, 0, MESH_VIEW_SIZE, MESH_VIEW_SIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Depth limits of ±100 keep the z = 0 geometry well inside the clip volume.
    glOrtho(0, MESH_VIEW_SIZE, 0, MESH_VIEW_SIZE, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

class LevelMeshDrawing : public testing::Test
{
protected:
    LevelMeshDrawing()
    {
        // Entry points must be loaded before the texture calls below can be made.
        qe_gl_load_entry_points();
        whiteTexture = MakeSolidTexture({255, 255, 255, 255});
        yellowTexture = MakeSolidTexture({255, 255, 0, 255});
        white = std::make_unique<SizedTexture>("WHITE", 2, 2, whiteTexture);
        yellow = std::make_unique<SizedTexture>("YELLOW", 2, 2, yellowTexture);
    }
    ~LevelMeshDrawing() override
    {
        // Only the GL texture names are deleted here; the SizedTexture wrappers go with their
        // unique_ptrs.
        const GLuint textures[2] = {whiteTexture, yellowTexture};
        glDeleteTextures(2, textures);
    }

    // The white square on the left in blue, the yellow one on the right in green, and a magenta line
    // across the top.
    std::unique_ptr<QTE_LevelMesh> TwoSquaresAndALine(int padding = 0, bool wide = false)
    {
        // The mesh has padding + 10 vertices: 4 per square and 2 for the line. The wide flag is
        // passed straight to Build.
        LevelMeshBuilder builder;
        builder.Padding(padding);
        AddSquare(builder, &white->texture, 0, 0, 32, Vector(0, 0, 1));
        AddSquare(builder, &yellow->texture, 32, 0, 32, Vector(0, 1, 0));
        // At y = 48.5 the line runs through the centres of pixel row 48, which the checks at (20,
        // 48) sample.
        const uint32_t from = builder.Vertex(Vector(0, 48.5f, 0), Vector2D(), Vector(1, 0, 1));
        const uint32_t to = builder.Vertex(Vector(64, 48.5f, 0), Vector2D(), Vector(1, 0, 1));
        builder.Lines({from, to});
        return std::unique_ptr<QTE_LevelMesh>(builder.Build(wide));
    }

    void Clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Each case starts with texture 0 bound and texturing on, whatever the previous frame left
        // behind.
        glBindTexture(GL_TEXTURE_2D, 0);
        glEnable(GL_TEXTURE_2D);
        LoadPixelMatrices();
    }

    GLTestContext gl{MESH_VIEW_SIZE, MESH_VIEW_SIZE};
    GLuint whiteTexture = 0, yellowTexture = 0;
    std::unique_ptr<SizedTexture> white, yellow;
};

void ExpectNothingLeftBound(const char* what)
{
    GLint arrayBuffer = -1, elementBuffer = -1;
    // A draw must restore buffer bindings and client array state, or later draws using client
    // arrays would read from a stale buffer.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    EXPECT_EQ(arrayBuffer, 0) << what;
    EXPECT_EQ(elementBuffer, 0) << what;
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << what;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << what;
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY)) << what;
}
} // namespace

TEST_F(LevelMeshDrawing, TexturedDrawsWithoutColoursWireframeDrawsTheLinesOtherTypesUseTheColours)
{
    std::unique_ptr<QTE_LevelMesh> mesh = TwoSquaresAndALine();
    struct Case
    {
        int renderType;
        Rgba left, right, line;
    };
    // Textured shows the texture colours and ignores the vertex colours. Flat and lighted show the
    // blue and green vertex colours. Only wireframe draws the line, and it fills neither square.
    const Case cases[] = {
        {QTE_DocumentViewport::RENDER_TEXTURED, {255, 255, 255, 255}, {255, 255, 0, 255}, BLACK},
        {QTE_DocumentViewport::RENDER_FLAT, {0, 0, 255, 255}, {0, 255, 0, 255}, BLACK},
        {QTE_DocumentViewport::RENDER_LIGHTED, {0, 0, 255, 255}, {0, 255, 0, 255}, BLACK},
        {QTE_DocumentViewport::RENDER_WIREFRAME, BLACK, BLACK, {255, 0, 255, 255}},
    };
    for (const Case& c : cases)
    {
        TopViewport viewport(MESH_VIEW_SIZE, MESH_VIEW_SIZE, 0, MESH_VIEW_SIZE);
        viewport.renderType = c.renderType;
        Clear();
        // A grey current colour shows that no render type is tinted by colour state left by
        // earlier code.
        glColor3f(0.2f, 0.2f, 0.2f);
        mesh->Render(&viewport);
        EXPECT_EQ(gl.pixel(16, 16), c.left) << c.renderType;
        EXPECT_EQ(gl.pixel(48, 16), c.right) << c.renderType;
        EXPECT_EQ(gl.pixel(20, 48), c.line) << c.renderType;
        ExpectNothingLeftBound("after a frame");
    }
}

TEST_F(LevelMeshDrawing, IndicesAre16BitsUpTo65534VerticesAnd32BitsFrom65535)
{
    struct Case
    {
        int padding;
        bool wide;
    };
    // The squares and the line add ten vertices.
    for (const Case& c : {Case{65524, false}, Case{65525, true}, Case{0, false}})
    {
        std::unique_ptr<QTE_LevelMesh> mesh = TwoSquaresAndALine(c.padding, c.wide);
        EXPECT_EQ(mesh->m_pGeometry->vertexCount, c.padding + 10);
        TopViewport viewport(MESH_VIEW_SIZE, MESH_VIEW_SIZE, 0, MESH_VIEW_SIZE);
        viewport.renderType = QTE_DocumentViewport::RENDER_TEXTURED;
        Clear();
        mesh->Render(&viewport);
        EXPECT_EQ(gl.pixel(16, 16), (Rgba{255, 255, 255, 255})) << c.padding;
        EXPECT_EQ(gl.pixel(48, 16), (Rgba{255, 255, 0, 255})) << c.padding;
        // Drawing the first triangle batch on its own must also leave nothing bound.
        DrawBatch(mesh->m_pGeometry, true, GL_TRIANGLES, mesh->m_TriangleBatches[0].indexOffset,
                  mesh->m_TriangleBatches[0].indexCount, mesh->m_uTriangleIndexBuffer);
        ExpectNothingLeftBound("after a batch");
    }
}

namespace
{
// A level brush that counts its textured draws.
class CountingBrush : public PlainBrush
{
public:
    using PlainBrush::PlainBrush;
    // The brush counts its draws instead of drawing, so the pixels show only what the mesh drew.
    void DrawTextured() override { ++draws; }
    int draws = 0;
};
} // namespace

TEST_F(LevelMeshDrawing, UnderRenderMethodTwoTheDocumentDrawsItsMeshInsteadOfTheCullTreeAndDeletesIt)
{
    struct Case
    {
        int method;
        bool withMesh;
        bool meshDrawn;
    };
    // Only method 2 with a mesh draws the mesh. Method 1 with a mesh, and method 2 without one,
    // draw the brush.
    const Case cases[] = {{2, true, true}, {1, true, false}, {2, false, false}};
    for (const Case& c : cases)
    {
        DocumentFixture fixture;
        fixture.MakeMap();
        ValueScope<int> method(EditorOptions.m_iRenderMethod, c.method);
        auto* brush = new CountingBrush(Vector(8, 8, -8), Vector(24, 24, 8));
        fixture.document->AddObject(brush);
        GLuint buffers[3] = {};
        if (c.withMesh)
        {
            // The document takes the raw mesh. Its buffer names are kept so they can be checked
            // after the document is gone.
            fixture.document->m_pLevelMesh = TwoSquaresAndALine().release();
            buffers[0] = fixture.document->m_pLevelMesh->m_pGeometry->positionBuffer;
            buffers[1] = fixture.document->m_pLevelMesh->m_uTriangleIndexBuffer;
            buffers[2] = fixture.document->m_pLevelMesh->m_uLineIndexBuffer;
        }
        TopViewport viewport(MESH_VIEW_SIZE, MESH_VIEW_SIZE, 0, MESH_VIEW_SIZE);
        viewport.renderType = QTE_DocumentViewport::RENDER_TEXTURED;
        Clear();
        fixture.document->RenderViewport(&viewport);
        EXPECT_EQ(brush->draws, c.meshDrawn ? 0 : 1) << c.method << c.withMesh;
        // Pixel (48, 16) lies in the yellow square that only the mesh draws; otherwise it stays at
        // the black clear colour.
        EXPECT_EQ(gl.pixel(48, 16), c.meshDrawn ? (Rgba{255, 255, 0, 255}) : BLACK) << c.method << c.withMesh;

        fixture.document.reset();
        // Each saved name must no longer be a buffer once the document is destroyed. Zeros from
        // the cases without a mesh are skipped.
        for (GLuint buffer : buffers)
            if (buffer)
                EXPECT_EQ(glIsBuffer(buffer), GL_FALSE) << c.method;
    }
}

TEST(LevelMesh, ANewDocumentHasNone)
{
    DocumentFixture fixture;
    fixture.MakeMap();
    EXPECT_EQ(fixture.document->m_pLevelMesh, nullptr);
}
