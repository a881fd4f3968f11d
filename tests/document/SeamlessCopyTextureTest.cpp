#include "document/SeamlessCopyTexture.h"

#include "tests/document/FaceFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// The top of a 64-unit box standing on the origin (normal +z) and its +x side (normal +x); they meet
// along x = 64, z = 64.
std::unique_ptr<QTE_MapFace> BoxTop(QTE_DocTexture* texture)
{
    return MakeFace(texture, {Vector(0, 64, 64), Vector(64, 64, 64), Vector(64, 0, 64), Vector(0, 0, 64)});
}

std::unique_ptr<QTE_MapFace> BoxSide(QTE_DocTexture* texture)
{
    return MakeFace(texture, {Vector(64, 0, 64), Vector(64, 64, 64), Vector(64, 64, 0), Vector(64, 0, 0)});
}

// Texture coordinates (s, t in texels) of the face at the point.
void TexelAt(const QTE_MapFace& face, const Vector& point, float& s, float& t)
{
    const qte_face_texinfo_s& info = face.m_TexInfo;
    s = info.uAxis.Dot(point) / QTE_MapFace::ScaleOrDefault(info.uScale) + info.uShift;
    t = info.vAxis.Dot(point) / QTE_MapFace::ScaleOrDefault(info.vScale) + info.vShift;
}

// How far a is from b plus a whole number of repeats of the period.
float RepeatDistance(float a, float b, float period)
{
    const float difference = std::fmod(std::fabs(a - b), period);
    return std::fmin(difference, period - difference);
}

bool Finite(const qte_face_texinfo_s& info)
{
    const float values[] = {info.uAxis.x, info.uAxis.y, info.uAxis.z, info.uShift, info.vAxis.x, info.vAxis.y,
                            info.vAxis.z, info.vShift,  info.uScale,  info.vScale, info.rotation};
    for (float value : values)
    {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}
} // namespace

TEST(SeamlessCopyTexture, AcrossARightAngledEdgeTheAxesTurnAndTheTextureMeetsAtTheEdge)
{
    ActiveDocumentScope scope(1);
    SizedTexture brick("BRICK", 64, 64);
    SizedTexture other("OTHER", 32, 32);
    auto top = BoxTop(&brick.texture);
    auto side = BoxSide(&other.texture);
    ASSERT_EQ(top->m_Plane.normal, Vector(0, 0, 1));
    ASSERT_EQ(side->m_Plane.normal, Vector(1, 0, 0));
    top->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    top->m_TexInfo.uShift = 13;
    top->m_TexInfo.vShift = 5;
    top->m_TexInfo.uScale = 0.5f;
    top->m_TexInfo.vScale = 2;
    side->m_TexInfo.rotation = 30;

    QTE_SeamlessCopyTexture(top.get(), side.get());

    EXPECT_EQ(side->m_pTexture, &brick.texture);
    EXPECT_STREQ(side->m_TexInfo.name, "BRICK");
    // U ran along +x over the top: turned 90° about the edge (along y) it runs down the side.
    EXPECT_NEAR(side->m_TexInfo.uAxis.x, 0.0f, 1e-5f);
    EXPECT_NEAR(side->m_TexInfo.uAxis.z, -1.0f, 1e-5f);
    EXPECT_NEAR(side->m_TexInfo.vAxis.y, -1.0f, 1e-5f);
    EXPECT_EQ(side->m_TexInfo.uScale, 0.5f);
    EXPECT_EQ(side->m_TexInfo.vScale, 2.0f);
    EXPECT_EQ(side->m_TexInfo.rotation, 0.0f);
    for (const Vector& shared : {Vector(64, 0, 64), Vector(64, 64, 64), Vector(64, 21, 64)})
    {
        float topS, topT, sideS, sideT;
        TexelAt(*top, shared, topS, topT);
        TexelAt(*side, shared, sideS, sideT);
        EXPECT_LT(RepeatDistance(topS, sideS, 64), 1e-3f) << shared.y;
        EXPECT_LT(RepeatDistance(topT, sideT, 64), 1e-3f) << shared.y;
    }
}

TEST(SeamlessCopyTexture, EdgesAwayFromTheOriginAndSlopesMeetToo)
{
    ActiveDocumentScope scope(1);
    SizedTexture brick("BRICK", 64, 64);
    // A floor at z = 100 and a 45° slope rising from its edge at x = 300.
    auto floor = MakeFace(&brick.texture, {Vector(200, 64, 100), Vector(300, 64, 100), Vector(300, 0, 100)});
    auto slope = MakeFace(&brick.texture, {Vector(300, 0, 100), Vector(300, 64, 100), Vector(364, 64, 164)});
    ASSERT_NEAR(slope->m_Plane.normal.Dot(floor->m_Plane.normal), 0.7071068f, 1e-5f);
    floor->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    floor->m_TexInfo.uShift = 7;
    floor->m_TexInfo.vShift = 3;

    QTE_SeamlessCopyTexture(floor.get(), slope.get());

    for (const Vector& shared : {Vector(300, 0, 100), Vector(300, 64, 100)})
    {
        float floorS, floorT, slopeS, slopeT;
        TexelAt(*floor, shared, floorS, floorT);
        TexelAt(*slope, shared, slopeS, slopeT);
        EXPECT_LT(RepeatDistance(floorS, slopeS, 64), 1e-2f);
        EXPECT_LT(RepeatDistance(floorT, slopeT, 64), 1e-2f);
    }
}

TEST(SeamlessCopyTexture, ParallelFacesTakeTheAlignmentUnturned)
{
    ActiveDocumentScope scope(1);
    SizedTexture brick("BRICK", 64, 64);
    auto top = BoxTop(&brick.texture);
    auto higher = MakeFace(&brick.texture, {Vector(0, 64, 96), Vector(64, 64, 96), Vector(64, 0, 96)});
    top->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    top->m_TexInfo.uShift = 10;
    top->m_TexInfo.vShift = 20;

    QTE_SeamlessCopyTexture(top.get(), higher.get());

    EXPECT_EQ(higher->m_TexInfo.uAxis, Vector(1, 0, 0));
    EXPECT_EQ(higher->m_TexInfo.vAxis, Vector(0, -1, 0));
    EXPECT_NEAR(higher->m_TexInfo.uShift, 10.0f, 1e-4f);
    EXPECT_NEAR(higher->m_TexInfo.vShift, 20.0f, 1e-4f);
}

TEST(SeamlessCopyTexture, DegenerateInputGivesNoNaN)
{
    ActiveDocumentScope scope(1);
    SizedTexture brick("BRICK", 64, 64);
    struct Case
    {
        const char* name;
        Vector targetNormal;
        Vector uAxis;
        Vector vAxis;
        float scale;
    } cases[] = {
        {"nearly parallel", Vector(1e-7f, 0, 1), Vector(1, 0, 0), Vector(0, -1, 0), 1},
        {"nearly parallel, other way", Vector(0, 3e-8f, -1), Vector(1, 0, 0), Vector(0, -1, 0), 1},
        {"source scale 0", Vector(1, 0, 0), Vector(1, 0, 0), Vector(0, -1, 0), 0},
        {"zero axes", Vector(1, 0, 0), Vector(0, 0, 0), Vector(0, 0, 0), 1},
        {"texture normal along the edge", Vector(1, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1), 1},
    };
    for (const Case& c : cases)
    {
        auto top = BoxTop(&brick.texture);
        auto target = BoxSide(&brick.texture);
        target->m_Plane.normal = NormalizeOrUp(c.targetNormal);
        target->m_Plane.dist = 64;
        top->m_TexInfo.uAxis = c.uAxis;
        top->m_TexInfo.vAxis = c.vAxis;
        top->m_TexInfo.uShift = 3;
        top->m_TexInfo.vShift = 4;
        top->m_TexInfo.uScale = c.scale;
        top->m_TexInfo.vScale = c.scale;

        QTE_SeamlessCopyTexture(top.get(), target.get());

        EXPECT_TRUE(Finite(target->m_TexInfo)) << c.name;
        for (int i = 0; i < target->m_iVertexCount; ++i)
        {
            EXPECT_TRUE(std::isfinite(target->m_pTexCoords[i].x)) << c.name;
            EXPECT_TRUE(std::isfinite(target->m_pTexCoords[i].y)) << c.name;
        }
    }
}
