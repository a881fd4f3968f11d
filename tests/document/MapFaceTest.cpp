/*
 * Tests QTE_MapFace without drawing: texture use counts, plane calculation, world and face
 * texture-axis resets under the U and V locks, normalising, texture lock under transforms,
 * rotation, fit and justify, and texture bounds. It also covers extreme points, cloning, polygons
 * from windings, reuse of the vertex arrays and ray intersection. Faces come from MakeFace or the
 * local Floor helper. ActiveDocumentScope sets the default texture scale the face reads, as the
 * scales 0.5 and 2 that the tests expect show. Several tests set the globals g_bTextureULock and
 * g_bTextureVLock directly.
 */
#include "document/MapFace.h"

#include "core/ActiveDocument.h"
#include "document/Winding.h"
#include "tests/document/FaceFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Compares each component within an absolute tolerance, for axes that come from rotations or
// square roots.
void ExpectVectorNear(const Vector& actual, const Vector& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 64-unit floor square at height 0, clockwise from above, so its normal is +z.
std::unique_ptr<QTE_MapFace> Floor(QTE_DocTexture* texture, float x0 = 0, float y0 = 0, float sizeX = 64,
                                   float sizeY = 64)
{
    // The corners run (x0, y0+sizeY), (x0+sizeX, y0+sizeY), (x0+sizeX, y0), (x0, y0): clockwise
    // seen from +z.
    return MakeFace(texture, {Vector(x0, y0 + sizeY, 0), Vector(x0 + sizeX, y0 + sizeY, 0),
                              Vector(x0 + sizeX, y0, 0), Vector(x0, y0, 0)});
}
} // namespace

TEST(MapFace, NewFaceTakesTheTextureAndAnUpPlane)
{
    SizedTexture brick("BRICK1", 64, 64);
    QTE_MapFace face(4, &brick.texture, nullptr);
    // Constructing with a texture takes one use of it; SetTexture later moves that use from the
    // old texture to the new one.
    EXPECT_EQ(brick.texture.m_iUseCount, 1);
    EXPECT_STREQ(face.m_TexInfo.name, "BRICK1");
    EXPECT_EQ(face.m_iVertexCount, 4);
    EXPECT_EQ(face.m_Plane.normal, Vector(0, 0, 1));
    EXPECT_EQ(face.m_Plane.dist, 0.0f);
    // A new face has uScale 0, which ZeroScaleMeansTheDefaultInBounds shows stands for the default
    // scale.
    EXPECT_EQ(face.m_TexInfo.uScale, 0.0f);
    EXPECT_EQ(face.Classify(), SO_MAP_FACE);
    EXPECT_EQ(face.Role(), RO_EDITOR_OBJECT);

    SizedTexture stone("STONE", 128, 128);
    face.SetTexture(&stone.texture);
    EXPECT_EQ(brick.texture.m_iUseCount, 0);
    EXPECT_EQ(stone.texture.m_iUseCount, 1);
    EXPECT_STREQ(face.m_TexInfo.name, "STONE");
}

TEST(MapFace, PlaneFromPointsOrGivenPoints)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    // Three points at z = 16, clockwise from above, give normal +z and distance 16.
    auto face = MakeFace(&texture.texture, {Vector(0, 64, 16), Vector(64, 64, 16), Vector(64, 0, 16)});
    EXPECT_EQ(face->m_Plane.normal, Vector(0, 0, 1));
    EXPECT_EQ(face->m_Plane.dist, 16.0f);

    // Given plane points win over the vertices.
    face->m_uFlags = FACE_PLANE_POINTS_GIVEN;
    face->m_vPlanePoints[0] = PreciseVector(0, 0, 0);
    face->m_vPlanePoints[1] = PreciseVector(0, 0, 64);
    face->m_vPlanePoints[2] = PreciseVector(0, 64, 64);
    face->CalcPlane();
    EXPECT_EQ(face->m_Plane.normal, Vector(1, 0, 0));
    EXPECT_EQ(face->m_vPlanePoints[0], PreciseVector(0, 0, 0));

    // Points in a line give a zero normal, and no best axis.
    auto line = MakeFace(&texture.texture, {Vector(0, 0, 0), Vector(1, 1, 1), Vector(2, 2, 2)});
    EXPECT_EQ(line->m_Plane.normal, Vector(0, 0, 0));
    EXPECT_EQ(line->m_Plane.dist, 0.0f);
    // BestAxis returns 6, one past the six axis entries 0–5 of BestAxisTiesGoToTheLaterEntry.
    EXPECT_EQ(line->BestAxis(), 6);
}

TEST(MapFace, FloorResetAndTextureCoordinates)
{
    ActiveDocumentScope scope(0.5f);
    SizedTexture texture("T", 64, 64);
    auto face = MakeFace(&texture.texture,
                         {Vector(0, 64, 0), Vector(64, 64, 0), Vector(64, 0, 0), Vector(32, 16, 0)});
    face->m_TexInfo.uShift = 5;
    face->m_TexInfo.rotation = 30;
    // A floor's world axes are U = +x and V = −y. TEXRESET_ALL also zeroes the shifts and rotation
    // and sets both scales to the scope's 0.5.
    face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    EXPECT_EQ(face->m_TexInfo.uAxis, Vector(1, 0, 0));
    EXPECT_EQ(face->m_TexInfo.vAxis, Vector(0, -1, 0));
    EXPECT_EQ(face->m_TexInfo.uShift, 0.0f);
    EXPECT_EQ(face->m_TexInfo.vShift, 0.0f);
    EXPECT_EQ(face->m_TexInfo.rotation, 0.0f);
    EXPECT_EQ(face->m_TexInfo.uScale, 0.5f);
    EXPECT_EQ(face->m_TexInfo.vScale, 0.5f);

    face->m_TexInfo.uScale = 1;
    face->m_TexInfo.vScale = 1;
    face->UpdateTexCoords();
    // Vertex (32, 16) projects onto the axes as (32, −16); at scale 1 its x coordinate is 32 / 64
    // = 0.5.
    EXPECT_FLOAT_EQ(face->m_pTexCoords[3].x, 0.5f);
    EXPECT_FLOAT_EQ(face->m_pTexCoords[3].y, 1.25f);
    EXPECT_FLOAT_EQ(face->m_pAxisProjections[3].x, 32.0f);
    EXPECT_FLOAT_EQ(face->m_pAxisProjections[3].y, -16.0f);
}

TEST(MapFace, BestAxisTiesGoToTheLaterEntry)
{
    SizedTexture texture("T", 64, 64);
    QTE_MapFace face(3, &texture.texture, nullptr);
    // h is 1/√2, so (h, h, 0) and (0, h, h) sit exactly between two axes.
    const float h = 0.7071068f;
    struct Case
    {
        Vector normal;
        int best;
    } cases[] = {
        {Vector(0, 0, 1), 0}, {Vector(0, 0, -1), 1}, {Vector(0, -1, 0), 2},
        {Vector(0, 1, 0), 3}, {Vector(-1, 0, 0), 4}, {Vector(1, 0, 0), 5},
        {Vector(h, h, 0), 5}, {Vector(0, h, h), 3},  {Vector(0, 0, 0), 6},
    };
    // The entries run +z, −z, −y, +y, −x, +x. A tie goes to the later entry: (h, h, 0) takes 5
    // (+x), and (0, h, h) takes 3 (+y).
    for (const Case& c : cases)
    {
        face.m_Plane.normal = c.normal;
        EXPECT_EQ(face.BestAxis(), c.best) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
}

TEST(MapFace, WallAt45DegreesWorldAndFaceAligned)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    QTE_MapFace face(3, &texture.texture, nullptr);
    const float h = 0.7071068f;
    face.m_Plane.normal = Vector(h, h, 0);
    // For this wall, world alignment gives U = +y and V = −z. Face alignment turns U into the
    // wall's plane as (−h, h, 0), perpendicular to the normal.
    face.ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    EXPECT_EQ(face.m_TexInfo.uAxis, Vector(0, 1, 0));
    EXPECT_EQ(face.m_TexInfo.vAxis, Vector(0, 0, -1));

    face.ResetTextureAxes(TEXTURE_AXES_FACE, TEXRESET_ALL);
    ExpectVectorNear(face.m_TexInfo.uAxis, Vector(-h, h, 0));
    ExpectVectorNear(face.m_TexInfo.vAxis, Vector(0, 0, -1));

    // A zero normal leaves the axes zero.
    face.m_Plane.normal = Vector(0, 0, 0);
    face.ResetTextureAxes(TEXTURE_AXES_FACE, TEXRESET_AXES);
    EXPECT_EQ(face.m_TexInfo.uAxis, Vector(0, 0, 0));
    EXPECT_EQ(face.m_TexInfo.vAxis, Vector(0, 0, 0));
}

TEST(MapFace, LocksKeepTheirAxisExceptForTheScale)
{
    ActiveDocumentScope scope(2);
    SizedTexture texture("T", 64, 64);
    auto face = Floor(&texture.texture);
    face->m_TexInfo.uShift = 7;
    face->m_TexInfo.vShift = 9;
    face->m_TexInfo.uScale = 3;

    // With U locked, a world reset gives uAxis (0, 0, 0) and leaves uShift at 7. V resets with
    // shift 0, and uScale still becomes the scope's 2.
    g_bTextureULock = true;
    face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    EXPECT_EQ(face->m_TexInfo.uAxis, Vector(0, 0, 0));
    EXPECT_EQ(face->m_TexInfo.vAxis, Vector(0, -1, 0));
    EXPECT_EQ(face->m_TexInfo.uShift, 7.0f);
    EXPECT_EQ(face->m_TexInfo.vShift, 0.0f);
    EXPECT_EQ(face->m_TexInfo.uScale, 2.0f);

    g_bTextureULock = false;
    // With only V locked, U resets to +x with shift 0, while V keeps shift 9 and reads a zero
    // axis.
    g_bTextureVLock = true;
    face->m_TexInfo.vShift = 9;
    face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    EXPECT_EQ(face->m_TexInfo.uAxis, Vector(1, 0, 0));
    EXPECT_EQ(face->m_TexInfo.vAxis, Vector(0, 0, 0));
    EXPECT_EQ(face->m_TexInfo.uShift, 0.0f);
    EXPECT_EQ(face->m_TexInfo.vShift, 9.0f);
}

TEST(MapFace, NormaliseSnapsAndWraps)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 32);
    QTE_MapFace face(3, &texture.texture, nullptr);
    face.m_TexInfo.uAxis = Vector(0.9999f, 0, 0.0004f);
    face.m_TexInfo.uShift = 70;
    face.m_TexInfo.vAxis = Vector(0, -0.9995f, 0.002f);
    face.m_TexInfo.vShift = -70;
    // Components close to 0 or ±1 snap: 0.9999 becomes 1 and 0.0004 becomes 0. uShift 70 wraps by
    // the 64-wide texture to 6.
    face.NormalizeTextureParams();
    EXPECT_EQ(face.m_TexInfo.uAxis, Vector(1, 0, 0));
    EXPECT_EQ(face.m_TexInfo.uShift, 6.0f);
    // -0.9995 is 0.0005 from -1, 0.002 is too far from 0; -70 wraps to -6 in a 32-high texture.
    EXPECT_EQ(face.m_TexInfo.vAxis, Vector(0, -1, 0.002f));
    EXPECT_EQ(face.m_TexInfo.vShift, -6.0f);

    g_bTextureULock = true;
    face.m_TexInfo.uAxis = Vector(0.9999f, 0, 0);
    face.m_TexInfo.uShift = 70.0004f;
    // With U locked, the U axis and shift come back exactly as they were.
    face.NormalizeTextureParams();
    EXPECT_EQ(face.m_TexInfo.uAxis, Vector(0.9999f, 0, 0));
    EXPECT_EQ(face.m_TexInfo.uShift, 70.0004f);
}

TEST(MapFace, TextureLockKeepsTheFirstVertexCoordinate)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    struct Case
    {
        const char* name;
        Vector scale;
        Vector offset;
        float storedScale;
        float expectedUScale;
    } cases[] = {
        {"moved", Vector(1, 1, 1), Vector(16, 8, 0), 1, 1},
        {"stretched along x", Vector(2, 1, 1), Vector(0, 0, 0), 1, 2},
        // A stored 0 is the default scale, not a division by zero.
        {"default scale stretched", Vector(2, 1, 1), Vector(3, 0, 0), 0, 2},
    };
    for (const Case& c : cases)
    {
        auto face = Floor(&texture.texture, 8, 8);
        face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
        face->m_TexInfo.uShift = 5;
        face->m_TexInfo.uScale = c.storedScale;
        face->m_TexInfo.vScale = c.storedScale;
        // before is vertex 0 before the transform. KeepTextureOnTransform takes it with the scale
        // so that vertex 0 keeps its texture coordinate.
        Vector before = face->m_pVertices[0];
        face->UpdateTexCoords();
        Vector2D coordinate = face->m_pTexCoords[0];

        for (int i = 0; i < face->m_iVertexCount; ++i)
            face->m_pVertices[i] = face->m_pVertices[i] * c.scale + c.offset;
        face->KeepTextureOnTransform(c.scale, before);
        // Stretching by 2 along x doubles uScale, starting from either a stored 1 or the default 1
        // that a stored 0 stands for. V is not stretched, so vScale ends at 1 in every case.
        EXPECT_FLOAT_EQ(face->m_TexInfo.uScale, c.expectedUScale) << c.name;
        EXPECT_FLOAT_EQ(face->m_TexInfo.vScale, 1.0f) << c.name;
        face->UpdateTexCoords();
        EXPECT_NEAR(face->m_pTexCoords[0].x, coordinate.x, 1e-5) << c.name;
        EXPECT_NEAR(face->m_pTexCoords[0].y, coordinate.y, 1e-5) << c.name;
    }
}

TEST(MapFace, TextureLockLeavesALockedAxis)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    auto face = Floor(&texture.texture);
    face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    face->m_TexInfo.uShift = 3;
    Vector before = face->m_pVertices[0];
    // The face moves 10 along +y. Against V = −y, vShift goes from 0 to 10, while the locked U
    // keeps shift 3.
    face->Translate(Vector(10, 10, 0));
    g_bTextureULock = true;
    face->KeepTextureOnTransform(Vector(1, 1, 1), before);
    EXPECT_EQ(face->m_TexInfo.uShift, 3.0f);
    EXPECT_EQ(face->m_TexInfo.vShift, 10.0f);
}

TEST(MapFace, RotateThereAndBack)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    auto face = Floor(&texture.texture);
    face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);

    // Counter-clockwise about U × V = (0, 0, −1).
    face->RotateTexture(90);
    ExpectVectorNear(face->m_TexInfo.uAxis, Vector(0, -1, 0));
    ExpectVectorNear(face->m_TexInfo.vAxis, Vector(-1, 0, 0));
    EXPECT_EQ(face->m_TexInfo.rotation, 90.0f);

    Vector u = face->m_TexInfo.uAxis, v = face->m_TexInfo.vAxis;
    // The angle is taken from the reset axes, not added on: setting 90 again leaves the axes
    // unchanged.
    face->RotateTexture(90);
    EXPECT_EQ(face->m_TexInfo.uAxis, u);
    EXPECT_EQ(face->m_TexInfo.vAxis, v);

    face->RotateTexture(0);
    ExpectVectorNear(face->m_TexInfo.uAxis, Vector(1, 0, 0));
    ExpectVectorNear(face->m_TexInfo.vAxis, Vector(0, -1, 0));
    EXPECT_EQ(face->m_TexInfo.rotation, 0.0f);

    // A locked axis stays, the angle is taken all the same.
    g_bTextureVLock = true;
    v = face->m_TexInfo.vAxis;
    face->RotateTexture(45);
    EXPECT_EQ(face->m_TexInfo.vAxis, v);
    EXPECT_EQ(face->m_TexInfo.rotation, 45.0f);
}

TEST(MapFace, FitSetsScalesThenAlignsTopLeft)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    // 128 units along U (x 16..144) and 64 along V (y 8..72).
    auto face = Floor(&texture.texture, 16, 8, 128, 64);
    face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    Vector points[6];
    face->GetExtremePoints(points);
    // Fit makes each scale the extent over the texture size: 128 / 64 = 2 along U and 64 / 64 = 1
    // along V.
    face->JustifyTexture(JUSTIFY_FIT, points);
    EXPECT_FLOAT_EQ(face->m_TexInfo.uScale, 2.0f);
    EXPECT_FLOAT_EQ(face->m_TexInfo.vScale, 1.0f);
    // uMin = 16 / 2; vMin = −72, and 72 wraps to 8 in the 64-high texture.
    EXPECT_FLOAT_EQ(face->m_TexInfo.uShift, -8.0f);
    EXPECT_FLOAT_EQ(face->m_TexInfo.vShift, 8.0f);
}

TEST(MapFace, JustifyModes)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    // u from 10 to 50, v from −40 to −20.
    struct Case
    {
        int mode;
        float uShift, vShift;
    } cases[] = {
        {JUSTIFY_TOP, 0, 40},   {JUSTIFY_BOTTOM, 0, 20}, {JUSTIFY_LEFT, -10, 0},
        {JUSTIFY_RIGHT, 14, 0}, {JUSTIFY_CENTER, 2, 62},
    };
    // Left puts uMin at 0 (−10) and right puts uMax at 64 (64 − 50 = 14). Top and bottom shift by
    // −vMin = 40 and −vMax = 20. Centre puts the middle at 32: 32 − 30 = 2 along U and 32 + 30 =
    // 62 along V.
    for (const Case& c : cases)
    {
        auto face = Floor(&texture.texture, 10, 20, 40, 20);
        face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
        Vector points[6];
        face->GetExtremePoints(points);
        face->JustifyTexture(c.mode, points);
        EXPECT_FLOAT_EQ(face->m_TexInfo.uShift, c.uShift) << c.mode;
        EXPECT_FLOAT_EQ(face->m_TexInfo.vShift, c.vShift) << c.mode;
    }
}

TEST(MapFace, ZeroScaleMeansTheDefaultInBounds)
{
    SizedTexture texture("T", 64, 64);
    auto face = Floor(&texture.texture);
    face->m_TexInfo.uAxis = Vector(1, 0, 0);
    face->m_TexInfo.vAxis = Vector(0, -1, 0);
    Vector points[6];
    face->GetExtremePoints(points);
    float mins[2], maxs[2];
    {
        ActiveDocumentScope scope(0.5f);
        // Bounds divide the projections by the scale: u reaches 64 / 0.5 = 128, and v falls to −64
        // / 0.5 = −128.
        face->TextureBounds(points, mins, maxs);
        EXPECT_EQ(maxs[0], 128.0f);
        EXPECT_EQ(mins[1], -128.0f);
    }
    {
        // A configuration whose default scale reads 0 stands for 1.
        ActiveDocumentScope scope(0);
        EXPECT_EQ(QTE_MapFace::DefaultTextureScale(), 1.0f);
        face->TextureBounds(points, mins, maxs);
        EXPECT_EQ(maxs[0], 64.0f);
    }
    // Outside both scopes the default still reads 1.
    EXPECT_EQ(QTE_MapFace::DefaultTextureScale(), 1.0f);
}

TEST(MapFace, ExtremePointsKeepTheEarliestOfEqualValues)
{
    SizedTexture texture("T", 64, 64);
    auto face =
        MakeFace(&texture.texture, {Vector(0, 10, 0), Vector(10, 10, 0), Vector(10, 0, 0), Vector(0, 0, 0)});
    Vector p[6];
    // The earliest vertex wins each tie, so four of the six slots hold the first vertex, (0, 10,
    // 0).
    face->GetExtremePoints(p);
    EXPECT_EQ(p[0], Vector(0, 10, 0));
    EXPECT_EQ(p[1], Vector(10, 10, 0));
    EXPECT_EQ(p[2], Vector(10, 0, 0));
    EXPECT_EQ(p[3], Vector(0, 10, 0));
    EXPECT_EQ(p[4], Vector(0, 10, 0));
    EXPECT_EQ(p[5], Vector(0, 10, 0));
}

TEST(MapFace, CloneReversesAndCloningTwiceRestores)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    auto face =
        MakeFace(&texture.texture, {Vector(0, 64, 0), Vector(64, 64, 0), Vector(64, 0, 0), Vector(0, 0, 0)});
    face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    face->m_TexInfo.uShift = 12;
    face->m_uFlags = FACE_PLANE_POINTS_GIVEN;
    face->m_HandleIndices.push_back(3);

    // Clone reverses the vertex order, so the copy's vertex 0 is the face's vertex 3. It takes a
    // second texture use and keeps the texture info and the normal, but clears the flags and
    // handle indices.
    std::unique_ptr<QTE_MapFace> copy(face->Clone(nullptr));
    EXPECT_EQ(texture.texture.m_iUseCount, 2);
    EXPECT_EQ(copy->m_pOwner, nullptr);
    EXPECT_EQ(copy->m_pVertices[0], Vector(0, 0, 0));
    EXPECT_EQ(copy->m_pVertices[3], Vector(0, 64, 0));
    EXPECT_EQ(copy->m_TexInfo.uShift, 12.0f);
    EXPECT_EQ(copy->m_Plane.normal, Vector(0, 0, 1));
    EXPECT_EQ(copy->m_uFlags, 0u);
    EXPECT_EQ(copy->m_HandleIndices.size(), 0u);

    // Reversing a second time restores the original order.
    std::unique_ptr<QTE_MapFace> again(copy->Clone(nullptr));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again->m_pVertices[i], face->m_pVertices[i]);
}

TEST(MapFace, PolygonFromWinding)
{
    ActiveDocumentScope scope(1);
    SizedTexture texture("T", 64, 64);
    QTE_MapFace face(0, &texture.texture, nullptr);
    // BasePolyForPlane gives a four-point winding on z = 8; the face's count and plane are read
    // after the winding is freed.
    winding* w = BasePolyForPlane(PrecisePlane{PreciseVector(0, 0, 1), 8});
    face.SetPolygon(w);
    FreeWinding(w);
    ASSERT_EQ(face.m_iVertexCount, 4);
    face.PlaneFromVertices();
    EXPECT_EQ(face.m_Plane.normal, Vector(0, 0, 1));
    EXPECT_EQ(face.m_Plane.dist, 8.0f);

    // Translate moves the vertices to z = 10 but leaves m_Plane as it was, with dist still 8.
    face.Translate(Vector(0, 0, 2));
    EXPECT_EQ(face.m_pVertices[0].z, 10.0f);
    EXPECT_EQ(face.m_Plane.dist, 8.0f);
}

TEST(MapFace, VertexArraysAreZeroedAndApartWhateverTheCount)
{
    // A new polygon of the face's own count reuses its arrays: they must come back zeroed, and the three
    // per-vertex arrays must never overlap, at any count.
    SizedTexture texture("T", 64, 64);
    QTE_MapFace face(4, &texture.texture, nullptr);
    // Counts repeat 4 and 3 to reuse the arrays at the same size, and also grow to 7 and shrink to
    // 0.
    for (int count : {4, 4, 7, 0, 3, 3})
    {
        face.SetVertexCount(count);
        ASSERT_EQ(face.m_iVertexCount, count);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(face.m_pVertices[i], Vector(0, 0, 0)) << count << " " << i;
            EXPECT_EQ(face.m_pTexCoords[i].x, 0.0f) << count << " " << i;
            EXPECT_EQ(face.m_pAxisProjections[i].y, 0.0f) << count << " " << i;
        }
        for (int i = 0; i < count; ++i)
        {
            // Writing all three arrays and then reading them back exposes any overlap, since a
            // shared array would show another array's values.
            face.m_pVertices[i] = Vector(1, 2, 3);
            face.m_pTexCoords[i] = Vector2D(4, 5);
            face.m_pAxisProjections[i] = Vector2D(6, 7);
        }
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(face.m_pVertices[i], Vector(1, 2, 3)) << count << " " << i;
            EXPECT_EQ(face.m_pTexCoords[i].x, 4.0f) << count << " " << i;
            EXPECT_EQ(face.m_pTexCoords[i].y, 5.0f) << count << " " << i;
        }
    }
}

TEST(MapFace, RayHitsAndMisses)
{
    SizedTexture texture("T", 64, 64);
    auto square =
        MakeFace(&texture.texture, {Vector(0, 1, 0), Vector(1, 1, 0), Vector(1, 0, 0), Vector(0, 0, 0)});
    struct Case
    {
        const char* name;
        Vector origin, direction;
        bool hit;
        float t; // NAN: not written
    } cases[] = {
        {"down through the centre", Vector(0.5f, 0.5f, 10), Vector(0, 0, -1), true, 10},
        {"outside the polygon", Vector(5, 5, 10), Vector(0, 0, -1), false, 10},
        {"starting on the plane and leaving", Vector(0.5f, 0.5f, 0), Vector(0, 0, 1), true, 0},
        {"lying in the plane", Vector(0.5f, 0.5f, 0), Vector(1, 0, 0), false, NAN},
        {"pointing away", Vector(0.5f, 0.5f, 10), Vector(0, 0, 1), false, NAN},
    };
    for (const Case& c : cases)
    {
        Vector ray[2] = {c.origin, c.direction};
        float t = NAN;
        // A ray outside the polygon still reports a miss after writing the plane distance 10 to t.
        EXPECT_EQ(square->IntersectRay(ray, t), c.hit) << c.name;
        if (std::isnan(c.t))
            EXPECT_TRUE(std::isnan(t)) << c.name;
        else
            EXPECT_FLOAT_EQ(t, c.t) << c.name;
    }
}

TEST(MapFace, RayTestServesFacesOfMoreThan256Vertices)
{
    SizedTexture texture("T", 64, 64);
    const int count = 300;
    QTE_MapFace circle(count, &texture.texture, nullptr);
    std::vector<Vector> points;
    for (int i = 0; i < count; ++i)
    {
        // Clockwise from above.
        double a = -2 * M_PI * i / count;
        points.emplace_back(float(100 * std::cos(a)), float(100 * std::sin(a)), 0.0f);
    }
    // 300 vertices go past 256; the points run clockwise from above, so CalcPlane gives normal +z.
    circle.SetVertices(points.data(), true);
    circle.CalcPlane();
    ASSERT_EQ(circle.m_Plane.normal.z, 1.0f);
    // (10, 20) lies inside the radius-100 circle and (150, 0) lies outside it.
    Vector ray[2] = {Vector(10, 20, 50), Vector(0, 0, -1)};
    float t = 0;
    EXPECT_TRUE(circle.IntersectRay(ray, t));
    ray[0] = Vector(150, 0, 50);
    EXPECT_FALSE(circle.IntersectRay(ray, t));
}
