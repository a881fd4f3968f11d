#include "document/TerrainConversion.h"

#include "document/BrushObject.h"
#include "document/MapFace.h"
#include "document/TerrainFace.h"
#include "tests/document/FaceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A top face over (0, 0)-(64, 64) at height 8: corner 0 at (0, 64), corner 1 at (64, 64).
std::unique_ptr<QTE_TerrainFace> TopFace(int resolution)
{
    auto face = std::make_unique<QTE_TerrainFace>(nullptr);
    const Vector corners[4] = {Vector(0, 64, 8), Vector(64, 64, 8), Vector(64, 0, 8), Vector(0, 0, 8)};
    face->SetCorners(corners, true);
    face->UpdatePlane();
    face->SetResolution(resolution);
    return face;
}

std::vector<Vector> Vertices(const QTE_MapFace* face)
{
    return std::vector<Vector>(face->m_pVertices, face->m_pVertices + face->m_iVertexCount);
}

Vector Base(const Vector& v, float z0)
{
    return Vector(v.x, v.y, z0);
}
} // namespace

TEST(TerrainConversion, TheGridIsReadRowByRowAndAFaceWithoutOneIsItsCorners)
{
    auto face = TopFace(2);
    QTE_TerrainGrid grid;
    ASSERT_TRUE(QTE_ReadTerrainGrid(*face, grid));
    EXPECT_EQ(grid.resolution, 2);
    ASSERT_EQ(grid.vertices.size(), 9u);
    EXPECT_EQ(grid.vertices[1], Vector(32, 64, 8));
    EXPECT_EQ(grid.vertices[3], Vector(0, 32, 8));

    // Resolution 1 keeps no grid: the cell is the four corners, in the grid's order.
    auto plain = TopFace(1);
    ASSERT_FALSE(plain->HasGrid());
    ASSERT_TRUE(QTE_ReadTerrainGrid(*plain, grid));
    EXPECT_EQ(grid.resolution, 1);
    EXPECT_EQ(grid.vertices,
              (std::vector<Vector>{Vector(0, 64, 8), Vector(64, 64, 8), Vector(0, 0, 8), Vector(64, 0, 8)}));

    // A grid that does not match its resolution is refused rather than read past its end.
    face->m_iResolution = 3;
    EXPECT_FALSE(QTE_ReadTerrainGrid(*face, grid));
}

TEST(TerrainConversion, TheBaseIsTheLowerOfTheFloorAndTheLowestVertex)
{
    QTE_TerrainGrid grid{1, {Vector(0, 0, 8), Vector(1, 0, 20), Vector(0, 1, 3), Vector(1, 1, 9)}};
    EXPECT_EQ(QTE_TerrainBaseHeight(grid, 0.0f), 0.0f);
    EXPECT_EQ(QTE_TerrainBaseHeight(grid, 5.0f), 3.0f);
    grid.vertices[1].z = -12.0f;
    EXPECT_EQ(QTE_TerrainBaseHeight(grid, 0.0f), -12.0f);
}

TEST(TerrainConversion, EachCellGivesTwoPrismsOfFiveFacesInTheirOrders)
{
    ActiveDocumentScope scope(1.0f);
    SizedTexture texture("ground", 64, 64);
    auto face = TopFace(2);
    QTE_TerrainGrid grid;
    ASSERT_TRUE(QTE_ReadTerrainGrid(*face, grid));
    grid.vertices[4].z = 40.0f;
    const float z0 = QTE_TerrainBaseHeight(grid, 0.0f);
    const std::vector<std::unique_ptr<QTE_BrushObject>> prisms =
        QTE_BuildTerrainPrisms(grid, z0, &texture.texture);
    ASSERT_EQ(prisms.size(), 8u);
    for (const auto& prism : prisms)
    {
        ASSERT_EQ(prism->m_Faces.count, 5u);
        EXPECT_EQ(prism->m_Bounds.mins.z, 0.0f);
        for (const QTE_MapFace* f : prism->m_Faces)
            EXPECT_EQ(f->m_pTexture, &texture.texture);
    }

    // The first cell: a = 0, b = 1, d = 3, c = 4; the first prism over (a, b, c), the second over (c, d, a).
    const std::vector<Vector>& v = grid.vertices;
    const struct
    {
        int prism;
        Vector p0, p1, p2;
    } cells[] = {{0, v[0], v[1], v[4]}, {1, v[4], v[3], v[0]}, {7, v[8], v[7], v[4]}};
    for (const auto& cell : cells)
    {
        const QTE_BrushObject& prism = *prisms[cell.prism];
        const Vector q0 = Base(cell.p0, z0), q1 = Base(cell.p1, z0), q2 = Base(cell.p2, z0);
        EXPECT_EQ(Vertices(prism.m_Faces[0]), (std::vector<Vector>{cell.p0, cell.p1, cell.p2})) << cell.prism;
        EXPECT_EQ(Vertices(prism.m_Faces[1]), (std::vector<Vector>{q2, q1, q0})) << cell.prism;
        EXPECT_EQ(Vertices(prism.m_Faces[2]), (std::vector<Vector>{q0, q1, cell.p1, cell.p0})) << cell.prism;
        EXPECT_EQ(Vertices(prism.m_Faces[3]), (std::vector<Vector>{cell.p0, cell.p2, q2, q0})) << cell.prism;
        EXPECT_EQ(Vertices(prism.m_Faces[4]), (std::vector<Vector>{q1, q2, cell.p2, cell.p1})) << cell.prism;
    }

    const QTE_MapFace* top = prisms[0]->m_Faces[0];
    EXPECT_EQ(top->m_TexInfo.uAxis, Vector(1, 0, 0));
    EXPECT_EQ(top->m_TexInfo.vAxis, Vector(0, -1, 0));
    EXPECT_EQ(top->m_TexInfo.uScale, 1.0f);
    EXPECT_EQ(top->m_TexInfo.vScale, 1.0f);
    // (32, 64) at scale 1 on a 64-texel texture: s = 32 / 64, t = 1 - (-64) / 64.
    EXPECT_FLOAT_EQ(top->m_pTexCoords[1].x, 0.5f);
    EXPECT_FLOAT_EQ(top->m_pTexCoords[1].y, 2.0f);
    // The raised middle lifts the first prism's box; its planes follow its vertices.
    EXPECT_EQ(prisms[0]->m_Bounds.maxs, Vector(32, 64, 40));
    EXPECT_EQ(prisms[0]->m_Bounds.mins, Vector(0, 32, 0));
    for (const QTE_MapFace* f : prisms[0]->m_Faces)
        for (int i = 0; i < f->m_iVertexCount; ++i)
            EXPECT_NEAR(f->m_Plane.normal.Dot(f->m_pVertices[i]), f->m_Plane.dist, 1e-3f);
}

// A cell whose first triangle lies on the base holds no volume there: only its second triangle gives a
// prism, whose side on the base is left out and whose sides touching the base are triangles. Every face
// keeps a plane its corners lie on, as the export writes it.
TEST(TerrainConversion, ATriangleOnTheBaseGivesNoPrismAndSidesTouchingItAreTriangles)
{
    ActiveDocumentScope scope(1.0f);
    SizedTexture texture("ground", 64, 64);
    // a, b and c on the base, d raised: the cell's first prism stands over (a, b, c), its second over
    // (c, d, a).
    const QTE_TerrainGrid grid{1, {Vector(0, 64, 0), Vector(64, 64, 0), Vector(0, 0, 8), Vector(64, 0, 0)}};
    const std::vector<std::unique_ptr<QTE_BrushObject>> prisms =
        QTE_BuildTerrainPrisms(grid, QTE_TerrainBaseHeight(grid, 0.0f), &texture.texture);
    ASSERT_EQ(prisms.size(), 1u);
    const QTE_BrushObject& prism = *prisms[0];
    EXPECT_EQ(prism.m_Bounds.mins, Vector(0, 0, 0));
    EXPECT_EQ(prism.m_Bounds.maxs, Vector(64, 64, 8));
    std::vector<int> corners;
    for (const QTE_MapFace* face : prism.m_Faces)
    {
        corners.push_back(face->m_iVertexCount);
        EXPECT_NEAR(face->m_Plane.normal.Dot(face->m_Plane.normal), 1.0f, 1e-4f);
        for (int i = 0; i < face->m_iVertexCount; ++i)
            EXPECT_NEAR(face->m_Plane.normal.Dot(face->m_pVertices[i]), face->m_Plane.dist, 1e-3f);
    }
    // The top, the base and the two sides rising to d.
    EXPECT_EQ(corners, (std::vector<int>{3, 3, 3, 3}));

    // A grid lying on its base all over gives none.
    const QTE_TerrainGrid flat{1, {Vector(0, 64, 0), Vector(64, 64, 0), Vector(0, 0, 0), Vector(64, 0, 0)}};
    EXPECT_TRUE(QTE_BuildTerrainPrisms(flat, 0.0f, &texture.texture).empty());
}
