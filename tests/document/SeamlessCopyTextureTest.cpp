/*
 * Tests QTE_SeamlessCopyTexture, which gives a target face the source face's texture and an
 * alignment that carries the source's mapping on across the edge the two faces share. Faces come
 * from MakeFace over fixed corner points. TexelAt evaluates a face's texture projection at a
 * point, and RepeatDistance compares two coordinates modulo the texture's repeat, so alignment is
 * judged where the faces meet rather than by the stored numbers. Cases cover right angles, edges
 * away from the origin, slopes, parallel faces, degenerate input and a sweep of dihedral angles in
 * both copy directions and both axis handednesses.
 */
#include "document/SeamlessCopyTexture.h"

#include "tests/document/FaceFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
// The top of a 64-unit box standing on the origin (normal +z) and its +x side (normal +x); they meet
// along x = 64, z = 64.
std::unique_ptr<QTE_MapFace> BoxTop(QTE_DocTexture* texture)
{
    // The corners wind so that the normal comes out +z; BoxSide's corners give +x, as the first
    // test asserts.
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
    // Projects the point onto each axis, divides by the scale through QTE_MapFace::ScaleOrDefault
    // rather than the raw field, and adds the shift, giving a coordinate in texels.
    s = info.uAxis.Dot(point) / QTE_MapFace::ScaleOrDefault(info.uScale) + info.uShift;
    t = info.vAxis.Dot(point) / QTE_MapFace::ScaleOrDefault(info.vScale) + info.vShift;
}

// How far a is from b plus a whole number of repeats of the period.
float RepeatDistance(float a, float b, float period)
{
    // Coordinates that differ by whole repeats show the same texel, so only the remainder counts,
    // taken the short way round. With period 64, 65 against 1 gives 0, and 63 against 0 gives 1.
    const float difference = std::fmod(std::fabs(a - b), period);
    return std::fmin(difference, period - difference);
}

bool Finite(const qte_face_texinfo_s& info)
{
    // All eleven numeric fields of the alignment, rotation included; a NaN or infinity in any one
    // of them fails the check.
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
    // World axes on the +z top give u along +x and v along -y, the same axes the parallel-face
    // test expects to see copied unturned.
    top->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    top->m_TexInfo.uShift = 13;
    top->m_TexInfo.vShift = 5;
    top->m_TexInfo.uScale = 0.5f;
    top->m_TexInfo.vScale = 2;
    // A rotation set on the target beforehand, to show that the copy replaces it.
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
    // Three points on the shared edge: both ends and one between. Within a 64-texel repeat, each
    // must read the same texel on both faces.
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
    // The normals meet at 45°, whose cosine is about 0.7071068. The texel tolerance below is 1e-2,
    // looser than the right-angle test's 1e-3.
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
    // Three corners at z = 96 give a plane parallel to the top, 32 units higher.
    auto higher = MakeFace(&brick.texture, {Vector(0, 64, 96), Vector(64, 64, 96), Vector(64, 0, 96)});
    top->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    top->m_TexInfo.uShift = 10;
    top->m_TexInfo.vShift = 20;

    QTE_SeamlessCopyTexture(top.get(), higher.get());

    // Parallel planes need no turn, so the axes come across exactly and the shifts stay as set,
    // within rounding.
    EXPECT_EQ(higher->m_TexInfo.uAxis, Vector(1, 0, 0));
    EXPECT_EQ(higher->m_TexInfo.vAxis, Vector(0, -1, 0));
    EXPECT_NEAR(higher->m_TexInfo.uShift, 10.0f, 1e-4f);
    EXPECT_NEAR(higher->m_TexInfo.vShift, 20.0f, 1e-4f);
}

TEST(SeamlessCopyTexture, DegenerateInputGivesNoNaN)
{
    ActiveDocumentScope scope(1);
    SizedTexture brick("BRICK", 64, 64);
    // Each case stresses one division or normalisation. The cases are: a normal within about 1e-7
    // of the source's, in either sense; a zero scale; zero axes; and axes whose cross product (1,
    // 0, 0) × (0, 0, 1) = (0, -1, 0) lies along the shared edge.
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
        // Fresh faces are built for every case. Only the side's plane is replaced, by the case's
        // normal at distance 64, while its vertices stay those of the box side.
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
        // Beyond the alignment fields, every stored texture coordinate of the target must be
        // finite too.
        for (int i = 0; i < target->m_iVertexCount; ++i)
        {
            EXPECT_TRUE(std::isfinite(target->m_pTexCoords[i].x)) << c.name;
            EXPECT_TRUE(std::isfinite(target->m_pTexCoords[i].y)) << c.name;
        }
    }
}

namespace
{
Vector Unit(const Vector& v)
{
    // Scales to unit length; a zero vector would divide by zero, so callers pass only nonzero
    // directions.
    return v / std::sqrt(v.Dot(v));
}

// A quad over the points whose plane faces away from the given direction (outward of the brush
// that holds both faces of a pair).
std::unique_ptr<QTE_MapFace> OutwardQuad(QTE_DocTexture* texture, const Vector (&points)[4],
                                         const Vector& inward)
{
    auto face = MakeFace(texture, {points[0], points[1], points[2], points[3]});
    // A normal with a positive component toward the other face points into the brush; reversing
    // the four corners flips it outward.
    if (face->m_Plane.normal.Dot(inward) > 0.0f)
        face = MakeFace(texture, {points[3], points[2], points[1], points[0]});
    return face;
}
} // namespace

TEST(SeamlessCopyTexture, AtEveryDihedralAngleTheTextureRunsOnAcrossTheEdge)
{
    ActiveDocumentScope scope(1);
    SizedTexture brick("BRICK", 64, 64);
    struct Case
    {
        const char* name;
        Vector edge;
        double dihedral;
    } cases[] = {
        {"30° along y", Vector(0, 1, 0), 30},   {"60° along x", Vector(1, 0, 0), 60},
        {"90° along z", Vector(0, 0, 1), 90},   {"120° along y", Vector(0, 1, 0), 120},
        {"150° along x", Vector(1, 0, 0), 150}, {"30° along a diagonal", Vector(1, 1, 0), 30},
        {"60° along z", Vector(0, 0, 1), 60},   {"150° along a diagonal", Vector(1, -1, 2), 150},
        {"120° along z", Vector(0, 0, 1), 120}, {"90° along x", Vector(1, 0, 0), 90},
    };
    // The corner is off the origin and each face runs 64 along the edge by 48 deep, so both the
    // shifts and non-axial positions enter the check.
    const Vector corner(40, -24, 72);
    const float length = 64;
    const float depth = 48;
    for (const Case& c : cases)
    {
        // Two faces of a brush meet along the edge; the brush lies between the directions
        // `alongFirst` and `alongSecond` leaving the edge, which make the dihedral angle.
        const Vector edge = Unit(c.edge);
        // Any helper not parallel to the edge gives a p perpendicular to it. +x is used when the
        // edge lies nearly along z, so the cross product does not vanish.
        const Vector p = Unit(edge.Cross(std::fabs(edge.z) < 0.9f ? Vector(0, 0, 1) : Vector(1, 0, 0)));
        // edge and p are unit and perpendicular, so q is unit too and the three form a frame
        // around the edge.
        const Vector q = edge.Cross(p);
        // Degrees times pi/180 give radians.
        const double radians = c.dihedral * 0.017453292519943295;
        const Vector alongFirst = p;
        // alongSecond lies in the plane of p and q at the dihedral angle from p, so both
        // directions leave the edge at right angles to it.
        const Vector alongSecond =
            p * static_cast<float>(std::cos(radians)) + q * static_cast<float>(std::sin(radians));
        const Vector end = corner + edge * length;
        const Vector firstPoints[4] = {corner, end, end + alongFirst * depth, corner + alongFirst * depth};
        const Vector secondPoints[4] = {corner, end, end + alongSecond * depth, corner + alongSecond * depth};

        // Ten angles, each copied both ways and with both handednesses of the texture axes: forty
        // variants in all.
        for (bool swapped : {false, true})
        {
            for (bool normalOut : {false, true})
            {
                const std::string name =
                    std::string(c.name) + (swapped ? ", second to first" : ", first to second") +
                    (normalOut ? ", texture normal out of the face" : ", texture normal into the face");
                // Each face's outward side faces away from the other face's direction, so the two
                // normals belong to one convex brush.
                auto first = OutwardQuad(&brick.texture, firstPoints, alongSecond);
                auto second = OutwardQuad(&brick.texture, secondPoints, alongFirst);
                QTE_MapFace& source = swapped ? *second : *first;
                QTE_MapFace& target = swapped ? *first : *second;
                const Vector sourceInward = swapped ? alongSecond : alongFirst;
                const Vector targetInward = swapped ? alongFirst : alongSecond;

                // Axes in the source's plane, turned 20° off the edge, the normal either way.
                const Vector normal = source.m_Plane.normal;
                // edge and sourceInward are unit and perpendicular, and 0.9396926² + 0.3420201² ≈
                // 1, so u is a unit axis lying in the source plane.
                const Vector u = edge * 0.9396926f + sourceInward * 0.3420201f;
                qte_face_texinfo_s& info = source.m_TexInfo;
                info.uAxis = u;
                // The two cross-product orders give v of opposite sense, so the texture's normal
                // points either out of the face or into it.
                info.vAxis = normalOut ? normal.Cross(u) : u.Cross(normal);
                info.uShift = 13;
                info.vShift = 5;
                info.uScale = 0.5f;
                info.vScale = 2;
                // Brings the source's stored coordinates into line with the new axes, since they
                // are compared with the target's below.
                source.UpdateTexCoords();

                QTE_SeamlessCopyTexture(&source, &target);

                // The renderer's coordinates agree at the shared vertices.
                int shared = 0;
                for (int i = 0; i < source.m_iVertexCount; ++i)
                {
                    for (int j = 0; j < target.m_iVertexCount; ++j)
                    {
                        const Vector gap = source.m_pVertices[i] - target.m_pVertices[j];
                        // Vertices under 0.01 units apart count as the same point; comparing the
                        // squared distance avoids a square root.
                        if (gap.Dot(gap) > 1e-4f)
                            continue;
                        ++shared;
                        // m_pTexCoords are compared with period 1, one whole repeat, while TexelAt
                        // further down works in texels with period 64.
                        EXPECT_LT(RepeatDistance(source.m_pTexCoords[i].x, target.m_pTexCoords[j].x, 1),
                                  1e-4f)
                            << name;
                        EXPECT_LT(RepeatDistance(source.m_pTexCoords[i].y, target.m_pTexCoords[j].y, 1),
                                  1e-4f)
                            << name;
                    }
                }
                // Only the corner and the end of the edge are shared; any other count means the
                // faces were built wrong.
                EXPECT_EQ(shared, 2) << name;

                // Off the edge the target reads as the source's plane folded out flat across it.
                const Vector middle = corner + edge * (length / 2);
                for (float distance : {8.0f, 24.0f})
                {
                    float sourceS, sourceT, targetS, targetT;
                    // This point lies in the source plane but past the edge, where the target
                    // would be if folded out flat. The target point sits the same distance across
                    // the edge on the target face.
                    TexelAt(source, middle - sourceInward * distance, sourceS, sourceT);
                    TexelAt(target, middle + targetInward * distance, targetS, targetT);
                    EXPECT_LT(RepeatDistance(sourceS, targetS, 64), 1e-2f) << name << ", " << distance;
                    EXPECT_LT(RepeatDistance(sourceT, targetT, 64), 1e-2f) << name << ", " << distance;
                }
            }
        }
    }
}
