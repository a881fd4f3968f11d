// A brush after the vertex tool moved its corners: the planes follow flat faces, and a brush whose faces
// no longer lie flat or whose corners no longer span a convex solid becomes the hull of its corners.

#include "document/BrushObject.h"
#include "document/MapFace.h"
#include "tests/document/BrushFixture.h"
#include "tests/document/FaceFixture.h"
#include "tests/support/ConsoleLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class BrushCorners : public testing::Test
{
protected:
    // Moves the corner at `from` to `to` as the vertex tool does.
    static void MoveCorner(QTE_BrushObject& brush, const Vector& from, const Vector& to)
    {
        for (qte_brush_handle_s& handle : brush.m_VertexHandles)
            if (handle.m_vPosition == from)
                handle.m_vPosition = to;
        brush.ApplyVertexHandles();
    }

    static int CornersAt(const QTE_BrushObject& brush, const Vector& point)
    {
        int count = 0;
        for (const qte_brush_handle_s& handle : brush.m_VertexHandles)
            count += handle.m_vPosition == point;
        return count;
    }

    ActiveDocumentScope scope{1.0f};
    SizedTexture texture{"wall", 64, 64};
    ConsoleLines console;
};
} // namespace

TEST_F(BrushCorners, FlatFacesKeepTheirPolygonsAndTakeTheirNewPlanes)
{
    auto brush = BoxBrush(&texture.texture, Vector(0, 0, 0), Vector(64, 64, 64));
    for (const Vector& corner : {Vector(64, 0, 0), Vector(64, 64, 0), Vector(64, 0, 64), Vector(64, 64, 64)})
        MoveCorner(*brush, corner, corner + Vector(16, 0, 0));
    EXPECT_EQ(brush->SettleMovedCorners(), QTE_BrushObject::Settled::AsTheyAre);
    ASSERT_EQ(brush->m_Faces.count, 6u);
    EXPECT_EQ(brush->m_Faces[0]->m_Plane.normal, Vector(1, 0, 0));
    EXPECT_EQ(brush->m_Faces[0]->m_Plane.dist, 80.0f);
}

TEST_F(BrushCorners, AFaceBentByACornerBecomesTwoFlatOnesAroundTheCorner)
{
    auto brush = BoxBrush(&texture.texture, Vector(0, 0, 0), Vector(64, 64, 64));
    brush->m_Faces[0]->m_TexInfo.uShift = 7;
    MoveCorner(*brush, Vector(64, 64, 64), Vector(96, 64, 64));
    EXPECT_EQ(brush->SettleMovedCorners(), QTE_BrushObject::Settled::Rebuilt);
    EXPECT_EQ(brush->m_Faces.count, 7u);
    EXPECT_EQ(CornersAt(*brush, Vector(96, 64, 64)), 1);
    EXPECT_EQ(brush->m_VertexHandles.count, 8u);
    EXPECT_TRUE(console.lines.empty());
    // The faces where the bent +x face stood keep its texture mapping.
    int shifted = 0;
    for (const QTE_MapFace* face : brush->m_Faces)
        shifted += face->m_TexInfo.uShift == 7;
    EXPECT_EQ(shifted, 2);
}

TEST_F(BrushCorners, ACornerPushedInsideLeavesTheHullOfTheOthersAndSaysSo)
{
    auto brush = BoxBrush(&texture.texture, Vector(0, 0, 0), Vector(64, 64, 64));
    MoveCorner(*brush, Vector(64, 64, 64), Vector(40, 40, 40));
    EXPECT_EQ(brush->SettleMovedCorners(), QTE_BrushObject::Settled::Rebuilt);
    EXPECT_EQ(brush->m_Faces.count, 7u);
    EXPECT_EQ(brush->m_VertexHandles.count, 7u);
    EXPECT_EQ(CornersAt(*brush, Vector(40, 40, 40)), 0);
    EXPECT_TRUE(console.Contains("не выпуклый"));
}

// Two drags that leave two flat faces in one plane: the brush keeps one face there, as a .map import and
// the compilers take it.
TEST_F(BrushCorners, FacesLeftInOnePlaneBecomeOne)
{
    auto brush = BoxBrush(&texture.texture, Vector(-64, 0, -16), Vector(-32, 32, 0));
    MoveCorner(*brush, Vector(-32, 0, 0), Vector(-16, -16, 0));
    EXPECT_EQ(brush->SettleMovedCorners(), QTE_BrushObject::Settled::Rebuilt);
    MoveCorner(*brush, Vector(-32, 32, 0), Vector(-16, 32, 0));
    EXPECT_EQ(brush->SettleMovedCorners(), QTE_BrushObject::Settled::Rebuilt);

    EXPECT_EQ(brush->m_Faces.count, 7u);
    for (uint32_t i = 0; i < brush->m_Faces.count; ++i)
        for (uint32_t j = 0; j < i; ++j)
        {
            const Plane& a = brush->m_Faces[i]->m_Plane;
            const Plane& b = brush->m_Faces[j]->m_Plane;
            EXPECT_FALSE(a.normal.Dot(b.normal) > 0.9999f && std::fabs(a.dist - b.dist) < 0.01f)
                << "faces " << j << " and " << i << " in one plane";
        }
    EXPECT_EQ(brush->m_VertexHandles.count, 8u);
    EXPECT_EQ(CornersAt(*brush, Vector(-16, 32, 0)), 1);
    EXPECT_EQ(CornersAt(*brush, Vector(-16, -16, 0)), 1);
    EXPECT_TRUE(console.lines.empty());
}

// Two corners of a face merged onto the other two, as a vertex merge leaves it: the face is a line with
// no plane, and the brush keeps the faces that have one, each written as three points spanning a plane,
// as a .map export writes them and its import reads them back.
TEST_F(BrushCorners, AFaceMergedIntoALineIsDroppedAndEveryFaceWritesThreePointsSpanningAPlane)
{
    auto brush = BoxBrush(&texture.texture, Vector(0, 0, 0), Vector(64, 64, 64));
    MoveCorner(*brush, Vector(64, 64, 0), Vector(64, 0, 0));
    MoveCorner(*brush, Vector(64, 64, 64), Vector(64, 0, 64));
    EXPECT_EQ(brush->SettleMovedCorners(), QTE_BrushObject::Settled::Rebuilt);

    EXPECT_EQ(brush->m_Faces.count, 5u);
    EXPECT_EQ(brush->m_VertexHandles.count, 6u);
    for (uint32_t f = 0; f < brush->m_Faces.count; ++f)
    {
        PreciseVector written[3];
        ASSERT_TRUE(brush->m_Faces[f]->WrittenPlanePoints(written)) << "face " << f;
        EXPECT_GT((written[1] - written[0]).Cross(written[2] - written[0]).Length(), 1.0) << "face " << f;
    }
}
