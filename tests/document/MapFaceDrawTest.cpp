/*
 * Draws a QTE_MapFace into a 64×64 GL context and reads pixels back. It checks textured drawing
 * under render methods 1 and 0, the selection mask and the translucent flag, texture grid lines on
 * the face, and the wireframe outline with its centre cross. The FaceDrawing fixture saves the
 * global EditorOptions, sets the options these tests depend on, sets up an orthographic pixel view
 * over a blue clear, and uploads a one-texel grey texture. SizedTexture wraps that texture at
 * whatever size a test reports; the destructor deletes it and restores the options.
 */
#include "engine/GLEntryPoints.h"

#include "core/EditorOptions.h"
#include "document/MapFace.h"
#include "tests/document/FaceFixture.h"
#include "tests/document/FlatView.h"
#include "tests/support/GLTestContext.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
constexpr int FACE_VIEW_SIZE = 64;
constexpr Rgba GREY = {128, 128, 128, 255};

bool Near(const Rgba& a, const Rgba& b)
{
    // Alpha is ignored, and each colour channel may differ by 2 to absorb rounding when blending.
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// World units are pixels: x and y from 0 to 64 looking down z, over a blue background, with a grey
// texture of the reported size on a 64-unit floor face.
class FaceDrawing : public testing::Test
{
protected:
    FaceDrawing()
    {
        // Saved before any change, so the destructor can restore every option the tests touch.
        saved = EditorOptions;
        EditorOptions.m_iRenderMethod = 1;
        EditorOptions.g_bShowSelectionMask = true;
        EditorOptions.m_bUseNegativeAsSelectionMask = false;
        EditorOptions.GridOptions.m_bShowOnBrushes = false;
        EditorOptions.m_bShowWMVerts = false;
        EditorOptions.m_bShowWMCenters = false;

        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, FACE_VIEW_SIZE, 0, FACE_VIEW_SIZE, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);

        // With one texel, the face reads grey wherever its texture coordinates fall, so no result
        // depends on the size a test reports.
        const uint8_t texel[4] = {128, 128, 128, 255};
        glGenTextures(1, &glTexture);
        glBindTexture(GL_TEXTURE_2D, glTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        owner.m_pDocument = scope.document.get();
    }
    ~FaceDrawing() override
    {
        glDeleteTextures(1, &glTexture);
        EditorOptions = saved;
    }

    std::unique_ptr<QTE_MapFace> Floor(SizedTexture& texture)
    {
        auto face = MakeFace(&texture.texture,
                             {Vector(0, FACE_VIEW_SIZE, 0), Vector(FACE_VIEW_SIZE, FACE_VIEW_SIZE, 0),
                              Vector(FACE_VIEW_SIZE, 0, 0), Vector(0, 0, 0)},
                             &owner);
        // The centre is set to the middle of the view; the grid test measures its lines from it.
        face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
        face->m_vCentre = Vector(FACE_VIEW_SIZE / 2, FACE_VIEW_SIZE / 2, 0);
        return face;
    }

    Rgba At(int x, int y) const { return gl.pixel(x, y); }

    GLTestContext gl{FACE_VIEW_SIZE, FACE_VIEW_SIZE};
    ActiveDocumentScope scope{1};
    QTE_SelectableObject owner;
    QTE_EditorOptions saved;
    GLuint glTexture = 0;
};
} // namespace

TEST_F(FaceDrawing, TexturedFaceThroughArraysAndImmediateMode)
{
    SizedTexture texture("GREY", 64, 64, glTexture);
    auto face = Floor(texture);
    // Both render methods must give the same pixels, right out to (3, 60) near a corner of the
    // face.
    for (int method : {1, 0})
    {
        EditorOptions.m_iRenderMethod = method;
        glClear(GL_COLOR_BUFFER_BIT);
        face->DrawTextured();
        EXPECT_EQ(At(40, 40), GREY) << method;
        EXPECT_EQ(At(3, 60), GREY) << method;
    }
}

TEST_F(FaceDrawing, MaskedAndTranslucentFaces)
{
    SizedTexture texture("GREY", 64, 64, glTexture);
    auto face = Floor(texture);
    owner.m_bSelected = true;
    face->DrawTextured();
    // With the owner selected and the mask shown, the face reads (128, 0, 0) instead of grey.
    EXPECT_EQ(At(40, 40), Rgba({128, 0, 0, 255}));

    // Without the mask shown a selected face looks like any other.
    EditorOptions.g_bShowSelectionMask = false;
    glClear(GL_COLOR_BUFFER_BIT);
    face->DrawTextured();
    EXPECT_EQ(At(40, 40), GREY);

    // Flag 2: 60% of the texture over the background.
    texture.record.flags = 0x2;
    glClear(GL_COLOR_BUFFER_BIT);
    face->DrawTextured();
    glDisable(GL_BLEND);
    // Expected values: 0.6 × 128 + 0.4 × 0 ≈ 77 for red and green, and 0.6 × 128 + 0.4 × 255 ≈ 179
    // for blue.
    EXPECT_TRUE(Near(At(40, 40), Rgba({77, 77, 179, 255}))) << testing::PrintToString(At(40, 40));
}

TEST_F(FaceDrawing, TextureGridLinesOnTheFace)
{
    EditorOptions.GridOptions.m_bShowOnBrushes = true;
    SizedTexture texture("GREY", 64, 64, glTexture);
    auto face = Floor(texture);
    // Lines along U at centre + V·f with f = (64·(i − 1) − 15.5)·1: y = 32 + 15.5 (magenta); along V at
    // centre + U·g with g = (64·(i − 1) + 16.5)·1: x = 32 + 16.5 (green).
    face->m_TexInfo.vShift = 15.5f;
    face->m_TexInfo.uShift = -16.5f;
    face->UpdateTexCoords();
    face->DrawTextured();
    // The U line at y = 47.5 lights pixel row 47, and the V line at x = 48.5 lights column 48. The
    // next line in either direction would be 64 units away, so pixels off these two stay grey.
    EXPECT_EQ(At(40, 47), MAGENTA);
    EXPECT_EQ(At(48, 40), GREEN);
    EXPECT_EQ(At(40, 40), GREY);
    EXPECT_EQ(At(20, 20), GREY);
}

TEST_F(FaceDrawing, TextureGridOfATinyTextureDrawsNoLines)
{
    EditorOptions.GridOptions.m_bShowOnBrushes = true;
    // Sizes 1 and 0 must both draw no grid lines. Every third pixel along the middle row and
    // middle column is checked for either line colour.
    for (int size : {1, 0})
    {
        SizedTexture texture("TINY", size, size, glTexture);
        auto face = Floor(texture);
        glClear(GL_COLOR_BUFFER_BIT);
        face->DrawTextured();
        for (int i = 0; i < FACE_VIEW_SIZE; i += 3)
        {
            EXPECT_NE(At(i, FACE_VIEW_SIZE / 2), MAGENTA) << size << " " << i;
            EXPECT_NE(At(FACE_VIEW_SIZE / 2, i), GREEN) << size << " " << i;
        }
    }
}

TEST_F(FaceDrawing, WireframeInTheOwnerColourWithTheCentreCross)
{
    FlatView view;
    // The wireframe draw uses this FlatView for its view services, which are unset straight after
    // the draw.
    QTE_SetViewServices(&view);
    EditorOptions.m_bShowWMCenters = true;
    SizedTexture texture("GREY", 64, 64, glTexture);
    auto face = MakeFace(
        &texture.texture,
        {Vector(8.5f, 56.5f, 0), Vector(56.5f, 56.5f, 0), Vector(56.5f, 8.5f, 0), Vector(8.5f, 8.5f, 0)},
        &owner);
    owner.m_vColor = Vector(0, 0, 0);
    // Bounds from (20, 20) to (40, 40) put the cross at (30, 30). The outline edge at x = 8.5
    // falls on pixel column 8.
    owner.m_Bounds = {3, Vector(20, 20, 0), Vector(40, 40, 0)};
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    face->DrawWireframe();
    QTE_SetViewServices(nullptr);

    // The outline in black, the cross in the contrast colour at the box centre (30, 30), 5 pixels each
    // way along the diagonals.
    const Rgba WHITE = {255, 255, 255, 255};
    EXPECT_EQ(At(8, 32), Rgba({0, 0, 0, 255}));
    EXPECT_EQ(At(30, 30), WHITE);
    // Of the nine pixels along each diagonal (d from −4 to 4), at least seven must be white, which
    // allows for rasterisation at the ends.
    int onFalling = 0, onRising = 0;
    for (int d = -4; d <= 4; ++d)
    {
        onRising += At(30 + d, 30 + d) == WHITE;
        // x + y = 60 runs through pixel corners: either neighbour may be lit.
        onFalling += At(30 + d, 30 - d) == WHITE || At(30 + d, 29 - d) == WHITE;
    }
    EXPECT_GE(onRising, 7);
    EXPECT_GE(onFalling, 7);
    // Points 10 pixels straight above and right of the centre stay blue, so the cross does not lie
    // along the axes.
    EXPECT_EQ(At(30, 40), BLUE);
    EXPECT_EQ(At(40, 30), BLUE);
}
