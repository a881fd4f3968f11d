/*
 * Exercises terrain brushes built from the document's box gizmo and the grids of their faces.
 * TerrainEditor registers itself as the editor window services for its lifetime, and the tests
 * show brushes taking its resolution. The fixture declares it first, so it is registered before
 * the document exists and unregistered after the document is gone. A brush gets six faces from the
 * gizmo box, and only the top face gets a grid of (resolution + 1)² vertices, with two triangles
 * per cell, texture coordinates and lock colours. SetResolution rebuilds that grid flat and free,
 * clamps its argument and drops the grid at resolution 1.
 */
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tests/document/DocumentFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The terrain editor window with a resolution field and a chosen face.
struct TerrainEditor : QTE_EditorWindowServices
{
    int resolution = 8;
    QTE_TerrainFace* face = nullptr;

    // Registers in the constructor and clears the registration in the destructor, so the services
    // pointer never outlives this object.
    TerrainEditor() { QTE_SetEditorWindowServices(this); }
    ~TerrainEditor() override { QTE_SetEditorWindowServices(nullptr); }
    int TerrainResolution() const override { return resolution; }
    QTE_TerrainFace* TerrainEditedFace() const override { return face; }
    // Lets the document drop the face this object points at when that face's brush goes away.
    void ClearTerrainEditedFace() override { face = nullptr; }
};

// A top face over (0, 0)-(64, 64) at height 8.
std::unique_ptr<QTE_TerrainFace> TopFace()
{
    auto face = std::make_unique<QTE_TerrainFace>(nullptr);
    const Vector corners[4] = {Vector(0, 64, 8), Vector(64, 64, 8), Vector(64, 0, 8), Vector(0, 0, 8)};
    face->SetCorners(corners, true);
    return face;
}

class Terrain : public testing::Test
{
protected:
    // A brush filling the box of the document's gizmo; not added to the document.
    std::unique_ptr<QTE_TerrainBrush> FromBox(const Vector& mins, const Vector& maxs)
    {
        gizmo.m_vMins = mins;
        gizmo.m_vMaxs = maxs;
        // CreateFromGizmo returns a raw pointer, and wrapping it makes the test the owner, since
        // the brush is never added to the document.
        return std::unique_ptr<QTE_TerrainBrush>(QTE_TerrainBrush::CreateFromGizmo(&gizmo, nullptr));
    }

    TerrainEditor editor;
    QTE_Document document;
    QTE_BoxGizmo& gizmo = *document.m_pBoxGizmo;
};
} // namespace

TEST_F(Terrain, GizmoBoxGivesSixFacesWithOutwardNormals)
{
    auto brush = FromBox(Vector(0, 0, 0), Vector(256, 128, 64));
    struct Expected
    {
        Vector corners[4];
        Vector normal;
    };
    // There is one row per face, in the brush's face order: top, bottom, -x, +x, +y, -y. Each row
    // holds the four corners in stored order and the outward normal.
    const Expected table[6] = {
        {{Vector(0, 128, 64), Vector(256, 128, 64), Vector(256, 0, 64), Vector(0, 0, 64)}, Vector(0, 0, 1)},
        {{Vector(0, 0, 0), Vector(256, 0, 0), Vector(256, 128, 0), Vector(0, 128, 0)}, Vector(0, 0, -1)},
        {{Vector(0, 128, 64), Vector(0, 0, 64), Vector(0, 0, 0), Vector(0, 128, 0)}, Vector(-1, 0, 0)},
        {{Vector(256, 128, 0), Vector(256, 0, 0), Vector(256, 0, 64), Vector(256, 128, 64)}, Vector(1, 0, 0)},
        {{Vector(256, 128, 64), Vector(0, 128, 64), Vector(0, 128, 0), Vector(256, 128, 0)}, Vector(0, 1, 0)},
        {{Vector(256, 0, 0), Vector(0, 0, 0), Vector(0, 0, 64), Vector(256, 0, 64)}, Vector(0, -1, 0)},
    };
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const QTE_TerrainFace* face = brush->m_pFaces[i];
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(face->m_vCorners[c], table[i].corners[c]) << "corner " << c;
        EXPECT_EQ(face->m_vNormal, table[i].normal);
        EXPECT_EQ(face->m_pOwner, brush.get());
        EXPECT_EQ(face->HasGrid(), i == 0) << "only the top gets a grid";
    }
    // The top plane's distance is its normal (0, 0, 1) dotted with any corner, which gives 64.
    EXPECT_FLOAT_EQ(brush->m_pFaces[0]->m_fDistance, 64.0f);
    EXPECT_EQ(brush->Classify(), SO_TERRAIN_BRUSH);
    EXPECT_EQ(brush->m_pFaces[0]->Classify(), SO_GENERIC);
    EXPECT_EQ(brush->PartCount(), 6);
}

TEST_F(Terrain, TopGridAtTheEditorsResolution)
{
    editor.resolution = 8;
    auto brush = FromBox(Vector(0, 0, 0), Vector(256, 128, 64));
    const QTE_TerrainFace* top = brush->m_pFaces[0];
    // Resolution 8 gives 9 × 9 = 81 vertices, stored row by row from the y = 128 edge. Index 8
    // ends the first row at x = 256, and index 80 is the last corner.
    ASSERT_EQ(top->m_GridVertices.count, 81u);
    EXPECT_EQ(top->m_iResolution, 8);
    EXPECT_EQ(top->m_GridVertices[0], Vector(0, 128, 64));
    EXPECT_EQ(top->m_GridVertices[8], Vector(256, 128, 64));
    EXPECT_EQ(top->m_GridVertices[80], Vector(256, 0, 64));
    // There are 8 × 8 = 64 cells, each made of two triangles of three indices.
    EXPECT_EQ(top->m_Indices.count, 6u * 64u);
    EXPECT_TRUE(brush->IsComplete());

    editor.resolution = 1;
    auto flat = FromBox(Vector(0, 0, 0), Vector(256, 128, 64));
    EXPECT_FALSE(flat->m_pFaces[0]->HasGrid()) << "resolution 1 draws a plain quad";
}

TEST_F(Terrain, ResolutionTwoGrid)
{
    auto face = TopFace();
    face->SetResolution(2);
    ASSERT_EQ(face->m_GridVertices.count, 9u);
    EXPECT_EQ(face->m_GridVertices[0], Vector(0, 64, 8));
    EXPECT_EQ(face->m_GridVertices[1], Vector(32, 64, 8));
    EXPECT_EQ(face->m_GridVertices[3], Vector(0, 32, 8));
    ASSERT_EQ(face->m_Indices.count, 24u);
    // In a row three vertices wide, the first cell is vertices 0, 1, 4 and 3, split into the
    // triangles (0, 1, 4) and (4, 3, 0).
    const unsigned short first[6] = {0, 1, 4, 4, 3, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(face->m_Indices[i], first[i]) << i;
    ASSERT_EQ(face->m_TexCoords.count, 9u);
    EXPECT_FLOAT_EQ(face->m_TexCoords[0].x, 0.0f);
    // Vertex 1 lies 32 units along and gets 8; the far corner, 64 along, gets 16. That is a
    // quarter of the world distance in each direction.
    EXPECT_FLOAT_EQ(face->m_TexCoords[1].x, 8.0f);
    EXPECT_FLOAT_EQ(face->m_TexCoords[8].x, 16.0f);
    EXPECT_FLOAT_EQ(face->m_TexCoords[8].y, 16.0f);
}

TEST_F(Terrain, SideFacesIgnoreResolution)
{
    auto brush = FromBox(Vector(0, 0, 0), Vector(64, 64, 64));
    for (int i = 1; i < 6; ++i)
    {
        QTE_TerrainFace* side = brush->m_pFaces[i];
        // Side faces keep resolution 1 and no grid, whatever value is asked for.
        side->SetResolution(4);
        EXPECT_FALSE(side->HasGrid()) << i;
        EXPECT_EQ(side->m_iResolution, 1) << i;
    }
}

TEST_F(Terrain, ResolutionOneRemovesTheGrid)
{
    auto face = TopFace();
    face->SetResolution(4);
    ASSERT_TRUE(face->HasGrid());
    face->SetResolution(1);
    EXPECT_FALSE(face->HasGrid());
    EXPECT_EQ(face->m_iResolution, 1);
    EXPECT_TRUE(face->IsConsistent());
}

TEST_F(Terrain, SettingTheResolutionAgainFlattensAndFreesEveryVertex)
{
    auto face = TopFace();
    face->SetResolution(2);
    for (const Vector& colour : face->m_LockColors)
        EXPECT_EQ(colour, TerrainFreeColor());
    // Raises and locks the middle vertex. The second SetResolution(2) can then be seen to put it
    // back at the face height of 8 and free it, even though the resolution is unchanged.
    face->m_GridVertices[4].z = 40;
    face->m_LockColors[4] = TerrainLockedColor();
    face->SetResolution(2);
    EXPECT_FLOAT_EQ(face->m_GridVertices[4].z, 8.0f);
    EXPECT_EQ(face->m_LockColors[4], TerrainFreeColor());
}

TEST_F(Terrain, ResolutionIsClampedToWhat16BitIndicesAddress)
{
    auto face = TopFace();
    // 256 clamps to 255, which gives 256 × 256 = 65536 vertices, so the highest index, 65535,
    // still fits an unsigned short.
    face->SetResolution(256);
    EXPECT_EQ(face->m_iResolution, 255);
    EXPECT_EQ(face->m_GridVertices.count, 256u * 256u);
    EXPECT_TRUE(face->IsConsistent()) << "every index addresses a vertex";

    for (int bad : {0, -3})
    {
        // Builds a grid first, so the bad value can be seen to remove one.
        face->SetResolution(4);
        face->SetResolution(bad);
        EXPECT_EQ(face->m_iResolution, 1) << bad;
        EXPECT_FALSE(face->HasGrid()) << bad;
    }
}

TEST_F(Terrain, LoadedFacesAreCheckedForConsistency)
{
    struct Case
    {
        const char* what;
        void (*spoil)(QTE_TerrainFace&);
        bool consistent;
    };
    // Each case spoils one array or field of a freshly built resolution-2 face, and only the
    // untouched face passes.
    const Case cases[] = {
        {"as built", [](QTE_TerrainFace&) {}, true},
        {"a vertex missing", [](QTE_TerrainFace& f) { --f.m_GridVertices.count; }, false},
        {"an index missing", [](QTE_TerrainFace& f) { --f.m_Indices.count; }, false},
        {"an index past the vertices", [](QTE_TerrainFace& f) { f.m_Indices[5] = 9; }, false},
        {"a lock colour missing", [](QTE_TerrainFace& f) { --f.m_LockColors.count; }, false},
        {"a texture coordinate missing", [](QTE_TerrainFace& f) { --f.m_TexCoords.count; }, false},
        {"a resolution out of range", [](QTE_TerrainFace& f) { f.m_iResolution = 0; }, false},
    };
    for (const Case& c : cases)
    {
        auto face = TopFace();
        face->SetResolution(2);
        c.spoil(*face);
        EXPECT_EQ(face->IsConsistent(), c.consistent) << c.what;
    }
}

TEST_F(Terrain, ABrushWithAMissingFaceIsIncomplete)
{
    auto brush = FromBox(Vector(0, 0, 0), Vector(64, 64, 64));
    EXPECT_TRUE(brush->IsComplete());
    // The test frees the face itself and leaves a null slot, which IsComplete reports as a missing
    // face.
    delete brush->m_pFaces[3];
    brush->m_pFaces[3] = nullptr;
    EXPECT_FALSE(brush->IsComplete());
    // A default-constructed brush has no faces at all, so it is incomplete as well.
    EXPECT_FALSE(QTE_TerrainBrush().IsComplete());
}

TEST_F(Terrain, FitToBoxScalesCornersAndGridAboutTheCentres)
{
    editor.resolution = 2;
    auto brush = FromBox(Vector(0, 0, 0), Vector(64, 64, 32));
    QTE_TerrainFace* top = brush->m_pFaces[0];
    const Vector2D texCoord = top->m_TexCoords[4];
    gizmo.m_vMins = Vector(0, 0, 0);
    gizmo.m_vMaxs = Vector(64, 64, 64);
    // The old box spans 0..64 in x and y and 0..32 in z; the new one spans 0..64 in z, so heights
    // double about the base. The top corner goes from 32 to 64 and the middle grid vertex from
    // (32, 32, 32) to (32, 32, 64). The bottom stays at 0, and texture coordinates are left as
    // they were.
    brush->FitToBox(&gizmo, BBox{3, Vector(0, 0, 0), Vector(64, 64, 32)});

    EXPECT_EQ(top->m_vCorners[0], Vector(0, 64, 64));
    EXPECT_EQ(top->m_GridVertices[4], Vector(32, 32, 64));
    EXPECT_EQ(brush->m_pFaces[1]->m_vCorners[0], Vector(0, 0, 0));
    EXPECT_FLOAT_EQ(top->m_fDistance, 64.0f);
    EXPECT_FLOAT_EQ(top->m_TexCoords[4].x, texCoord.x);
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(64, 64, 64));
}

TEST_F(Terrain, LoadedBrushBoundsEncloseOnlyItsOwnPoints)
{
    // Placed far from the origin, so bounds that wrongly started from a zero box would show it.
    auto made = FromBox(Vector(5000, 6000, 100), Vector(5064, 6064, 164));
    made->m_pFaces[0]->SetResolution(2);
    made->m_pFaces[0]->m_GridVertices[4].z = 300;
    // Clears the bounds before RecalcBounds, so the result comes only from the faces and from the
    // grid vertex raised to z = 300.
    made->m_Bounds = {};
    made->RecalcBounds();
    EXPECT_EQ(made->m_Bounds.dims, 3);
    EXPECT_EQ(made->m_Bounds.mins, Vector(5000, 6000, 100));
    EXPECT_EQ(made->m_Bounds.maxs, Vector(5064, 6064, 300));
}

TEST_F(Terrain, RemovingTheBrushClearsTheEditorsFace)
{
    DocumentFixture fixture;
    fixture.MakeMap();
    QTE_Document& map = *fixture.document;
    // Both brushes are released to raw pointers and handed to the document with AddTerrainBrush;
    // the test deletes neither.
    QTE_TerrainBrush* kept = FromBox(Vector(0, 0, 0), Vector(64, 64, 64)).release();
    QTE_TerrainBrush* removed = FromBox(Vector(100, 0, 0), Vector(164, 64, 64)).release();
    map.AddTerrainBrush(kept);
    map.AddTerrainBrush(removed);

    editor.face = kept->m_pFaces[0];
    // Removing a brush whose face the editor does not hold leaves the editor's face alone.
    map.RemoveObject(removed);
    EXPECT_EQ(editor.face, kept->m_pFaces[0]) << "another brush's face stays";
    EXPECT_EQ(map.m_TerrainBrushes.count, 1u);

    editor.face = kept->m_pFaces[0];
    map.RemoveObject(kept);
    // Removing the brush that owns the edited face clears the editor's pointer to it.
    EXPECT_EQ(editor.face, nullptr);
    EXPECT_EQ(map.m_TerrainBrushes.count, 0u);
}
