/*
 * Cuts 64-unit cube brushes centred on the origin with ClipByFace, SplitByFace and Subtract, and
 * tests Intersects and OverlapOnAxis on touching and crossing shapes. Each test holds an active
 * document scope and a 64 by 64 texture through the fixture and judges results by face count,
 * bounds and BrushVolume; pieces handed out belong to the test, which frees them through
 * unique_ptr or DeleteAll.
 */
#include "document/BrushObject.h"

#include "document/MapFace.h"
#include "tests/document/BrushFixture.h"
#include "tests/document/FaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Volume of the whole test cube, against which the cut pieces are measured.
constexpr double CUBE_VOLUME = 64.0 * 64.0 * 64.0;

class BrushCuttingTest : public testing::Test
{
protected:
    ActiveDocumentScope scope{1.0f};
    SizedTexture texture{"wall", 64, 64};

    // The 64-unit cube centred on the origin.
    std::unique_ptr<QTE_BrushObject> Cube()
    {
        return BoxBrush(&texture.texture, Vector(-32, -32, -32), Vector(32, 32, 32));
    }

    // A square face on the plane x = at, facing +x, with its plane computed from its vertices.
    std::unique_ptr<QTE_MapFace> FaceAlongX(float at)
    {
        auto face = MakeFace(&texture.texture, {Vector(at, 64, -64), Vector(at, -64, -64),
                                                Vector(at, -64, 64), Vector(at, 64, 64)});
        EXPECT_EQ(face->m_Plane.normal, Vector(1, 0, 0));
        return face;
    }
};

double TotalVolume(const MiniVector<QTE_BrushObject*>& brushes)
{
    double sum = 0;
    for (const QTE_BrushObject* brush : brushes)
        sum += BrushVolume(*brush);
    return sum;
}

void DeleteAll(MiniVector<QTE_BrushObject*>& brushes)
{
    for (QTE_BrushObject* brush : brushes)
        delete brush;
    brushes.count = 0;
}
} // namespace

TEST_F(BrushCuttingTest, ClipThroughTheMiddleReplacesTheFarFace)
{
    auto brush = Cube();
    // A shift set on one face before clipping; the loop below expects zero on every face, so
    // clipping resets the mapping of the old faces too, not only the new one.
    brush->m_Faces[2]->m_TexInfo.uShift = 12;
    auto cut = FaceAlongX(0);
    // The cutter faces +x and the clip keeps the part behind its normal, the −x half, so maxs.x
    // becomes 0.
    ASSERT_TRUE(brush->ClipByFace(cut.get()));
    brush->CalcBounds();

    EXPECT_EQ(brush->m_Faces.count, 6u);
    EXPECT_EQ(brush->m_Bounds.mins, Vector(-32, -32, -32));
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(0, 32, 32));
    EXPECT_DOUBLE_EQ(BrushVolume(*brush), CUBE_VOLUME / 2);
    EXPECT_EQ(brush->m_VertexHandles.count, 8u);
    // Every face of a clipped brush is face-aligned with the default scale and no shift.
    for (const QTE_MapFace* face : brush->m_Faces)
    {
        EXPECT_EQ(face->m_pOwner, brush.get());
        EXPECT_EQ(face->m_TexInfo.uShift, 0.0f);
        EXPECT_EQ(face->m_TexInfo.vShift, 0.0f);
        EXPECT_EQ(face->m_TexInfo.uScale, 1.0f);
        EXPECT_EQ(face->m_TexInfo.vScale, 1.0f);
        EXPECT_NEAR(face->m_TexInfo.uAxis.Dot(face->m_Plane.normal), 0.0f, 1e-6);
    }
}

TEST_F(BrushCuttingTest, ClipByAPlaneOutsideOrOnAFaceKeepsTheCubeWhole)
{
    struct Case
    {
        const char* name;
        float at;
    };
    // At 100 the plane misses the cube; at 32 it coincides with the +x face, which is not added a
    // second time, so six faces remain.
    for (Case c : {Case{"outside", 100}, Case{"on the +x face, a duplicate plane", 32}})
    {
        auto brush = Cube();
        auto cut = FaceAlongX(c.at);
        EXPECT_TRUE(brush->ClipByFace(cut.get())) << c.name;
        EXPECT_EQ(brush->m_Faces.count, 6u) << c.name;
        EXPECT_DOUBLE_EQ(BrushVolume(*brush), CUBE_VOLUME) << c.name;
    }
}

TEST_F(BrushCuttingTest, ClipARoundingOffAFaceKeepsTheCubeClosed)
{
    // A plane a rounding off the +x face and tilted by less than that, as a second clip along the same
    // line gives it: the two planes must not cut each other's polygon to nothing and open the brush.
    struct Case
    {
        const char* name;
        float near;
        float far;
    };
    // The corners on one side sit 0.0004 from the face and the others 0.0002, so the tilt is
    // smaller than the offset.
    for (Case c : {Case{"just inside", 31.9996f, 31.9998f}, Case{"just outside", 32.0004f, 32.0002f}})
    {
        auto brush = Cube();
        auto cut = MakeFace(&texture.texture, {Vector(c.near, 64, -64), Vector(c.near, -64, -64),
                                               Vector(c.far, -64, 64), Vector(c.far, 64, 64)});
        ASSERT_TRUE(brush->ClipByFace(cut.get())) << c.name;
        EXPECT_EQ(brush->m_Faces.count, 6u) << c.name;
        for (const QTE_MapFace* face : brush->m_Faces)
            EXPECT_GE(face->m_iVertexCount, 4) << c.name;
        EXPECT_NEAR(BrushVolume(*brush), CUBE_VOLUME, 1.0) << c.name;
    }
}

TEST_F(BrushCuttingTest, ClipThatLeavesNothingFails)
{
    auto brush = Cube();
    // The whole cube lies on the normal's side of x = -100.
    auto cut = FaceAlongX(-100);
    EXPECT_FALSE(brush->ClipByFace(cut.get()));
    EXPECT_LT(brush->m_Faces.count, 4u);
}

TEST_F(BrushCuttingTest, SplitByItsOwnFaceGivesNoFrontAndTheWholeCubeBehind)
{
    auto brush = Cube();
    // front starts as a non-null dummy so the test sees SplitByFace write null into it rather than
    // leave it as it was.
    QTE_BrushObject* front = reinterpret_cast<QTE_BrushObject*>(1);
    QTE_BrushObject* back = nullptr;
    // Face 0 lies on the cube's own boundary, so the whole cube is behind it and nothing is in
    // front.
    brush->SplitByFace(brush->m_Faces[0], &front, &back);
    std::unique_ptr<QTE_BrushObject> owned(back);

    EXPECT_EQ(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Faces.count, 6u);
    EXPECT_DOUBLE_EQ(BrushVolume(*back), CUBE_VOLUME);
    EXPECT_EQ(brush->m_Faces.count, 6u) << "the brush itself is not changed";
}

TEST_F(BrushCuttingTest, SplitCutsWhereTheCutterStandsNowNotWhereItsPlaneWasComputed)
{
    auto brush = Cube();
    auto cut = FaceAlongX(0);
    // Moved without a new plane: the stored plane still says x = 0.
    cut->Translate(Vector(16, 0, 0));
    QTE_BrushObject* front = nullptr;
    QTE_BrushObject* back = nullptr;
    brush->SplitByFace(cut.get(), &front, &back);
    std::unique_ptr<QTE_BrushObject> ownedFront(front), ownedBack(back);

    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    front->CalcBounds();
    back->CalcBounds();
    EXPECT_EQ(front->m_Bounds.mins.x, 16.0f);
    EXPECT_EQ(back->m_Bounds.maxs.x, 16.0f);
    // The front piece spans x from 16 to 32 and the back one from −32 to 16, giving 16·64·64 and
    // 48·64·64.
    EXPECT_DOUBLE_EQ(BrushVolume(*front), 16.0 * 64 * 64);
    EXPECT_DOUBLE_EQ(BrushVolume(*back), 48.0 * 64 * 64);

    // A discarded part is deleted, the kept one handed out.
    QTE_BrushObject* onlyBack = nullptr;
    brush->SplitByFace(cut.get(), nullptr, &onlyBack);
    ASSERT_NE(onlyBack, nullptr);
    delete onlyBack;
}

TEST_F(BrushCuttingTest, CubesSharingAFaceAreNotCut)
{
    auto brush = Cube();
    // The neighbour spans x from 32 to 96, so it shares the cube's +x face and has no volume in
    // common with it.
    auto neighbour = BoxBrush(&texture.texture, Vector(32, -32, -32), Vector(96, 32, 32));
    EXPECT_TRUE(brush->Intersects(neighbour.get())) << "touching overlaps on every axis";

    MiniVector<QTE_BrushObject*> outside, inside;
    // No cut happens, so Subtract answers false yet still hands out one whole copy, a new brush
    // that the test deletes.
    EXPECT_FALSE(brush->Subtract(neighbour.get(), outside, inside));
    ASSERT_EQ(outside.count, 1u);
    EXPECT_EQ(inside.count, 0u);
    EXPECT_NE(outside[0], brush.get());
    EXPECT_DOUBLE_EQ(BrushVolume(*outside[0]), CUBE_VOLUME);
    EXPECT_EQ(outside[0]->m_Bounds.maxs, Vector(32, 32, 32));
    DeleteAll(outside);
}

TEST_F(BrushCuttingTest, SubtractPiecesFillTheDifference)
{
    struct Case
    {
        const char* name;
        Vector carverMins, carverMaxs;
        // The carver is moved by this after it was built, leaving its planes behind.
        Vector move;
        double intersection;
    };
    // The corner carver covers the cube's 0..32 octant, 32³; the inside carver lies wholly within,
    // also 32³; moved by −16 on x, the carver covers x from −16 to 32, 48·32·32.
    const Case cases[] = {
        {"corner", Vector(0, 0, 0), Vector(64, 64, 64), Vector(), 32.0 * 32 * 32},
        {"inside", Vector(-16, -16, -16), Vector(16, 16, 16), Vector(), 32.0 * 32 * 32},
        {"moved carver", Vector(0, 0, 0), Vector(64, 64, 64), Vector(-16, 0, 0), 48.0 * 32 * 32},
    };
    for (const Case& c : cases)
    {
        auto brush = Cube();
        auto carver = BoxBrush(&texture.texture, c.carverMins, c.carverMaxs);
        carver->Move(c.move);
        MiniVector<QTE_BrushObject*> outside, inside;
        EXPECT_TRUE(brush->Subtract(carver.get(), outside, inside)) << c.name;
        EXPECT_GE(outside.count, 1u) << c.name;
        EXPECT_LE(outside.count, 6u) << c.name;
        EXPECT_NEAR(TotalVolume(outside), CUBE_VOLUME - c.intersection, 1e-6) << c.name;
        ASSERT_GE(inside.count, 1u) << c.name;
        // Only the last inside piece is measured, and it must hold the whole intersection.
        EXPECT_NEAR(BrushVolume(*inside[inside.count - 1]), c.intersection, 1e-6) << c.name;
        for (const QTE_BrushObject* piece : outside)
            EXPECT_GE(piece->m_Faces.count, 4u);
        EXPECT_EQ(brush->m_Faces.count, 6u) << "the brush itself is not changed";
        DeleteAll(outside);
        DeleteAll(inside);
    }
}

TEST_F(BrushCuttingTest, CrossedBarsAreSeparatedOnlyByTheAxisOfTheirEdges)
{
    // Two square bars of diamond section, one along x and one along y above it: every face normal
    // sees their shadows overlap; the cross product of their long edges, z, decides.
    const float s = std::sqrt(0.5f);
    // |x| ≤ 64, and the four diagonal planes with distance 16·s give |y| + |z| ≤ 16, a diamond
    // whose top edge lies at z = 16.
    auto barAlongX =
        BuiltBrush(&texture.texture, {Plane{Vector(1, 0, 0), 64}, Plane{Vector(-1, 0, 0), 64},
                                      Plane{Vector(0, s, s), 16 * s}, Plane{Vector(0, s, -s), 16 * s},
                                      Plane{Vector(0, -s, s), 16 * s}, Plane{Vector(0, -s, -s), 16 * s}});
    ASSERT_EQ(barAlongX->m_Faces.count, 6u);
    struct Case
    {
        float height;
        bool intersects;
    };
    // At h = 48 the lowest edge is at 32, above the other bar's top at 16; at 32 the two edges
    // touch at (0, 0, 16), which counts as intersecting; at 24 they overlap.
    for (Case c : {Case{48, false}, Case{32, true}, Case{24, true}})
    {
        float h = c.height;
        // The same diamond turned to run along y and raised by h, |x| + |z − h| ≤ 16, so its
        // lowest edge lies at z = h − 16.
        auto barAlongY =
            BuiltBrush(&texture.texture,
                       {Plane{Vector(0, 1, 0), 64}, Plane{Vector(0, -1, 0), 64},
                        Plane{Vector(s, 0, s), (16 + h) * s}, Plane{Vector(s, 0, -s), (16 - h) * s},
                        Plane{Vector(-s, 0, s), (16 + h) * s}, Plane{Vector(-s, 0, -s), (16 - h) * s}});
        ASSERT_EQ(barAlongY->m_Faces.count, 6u);
        for (const QTE_MapFace* face : barAlongX->m_Faces)
            EXPECT_TRUE(barAlongX->OverlapOnAxis(face->m_Plane.normal, barAlongY.get())) << h;
        for (const QTE_MapFace* face : barAlongY->m_Faces)
            EXPECT_TRUE(barAlongX->OverlapOnAxis(face->m_Plane.normal, barAlongY.get())) << h;
        EXPECT_EQ(barAlongX->Intersects(barAlongY.get()), c.intersects) << h;
        EXPECT_EQ(barAlongY->Intersects(barAlongX.get()), c.intersects) << h;
    }
}
