/*
 * Exercises QTE_BrushObject on its own: building polygons and handles from planes, the refusals
 * logged when planes cannot form a brush, the merging of vertex handles, cloning, and each
 * transform (FitToBox, Move, Scale, Rotate, Mirror, vertex edits) with and without texture lock.
 * Most tests start from BoxBrush or TexturedBox, change the brush, then compare vertices, bounds,
 * planes, handles and texture coordinates with values worked out from the box corners. Refusal
 * tests read the console log back through AppDirectoryScope. The fixture saves the texture lock
 * option and restores it in its destructor, since several tests change it.
 */
#include "document/BrushObject.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "document/StatusText.h"
#include "tests/document/BrushFixture.h"
#include "tests/document/FaceFixture.h"
#include "tests/support/AppDirectoryScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A 64x64 texture, a default texture scale of 1, and texture lock as the test sets it.
class BrushObjectTest : public testing::Test
{
protected:
    ActiveDocumentScope scope{1.0f};
    SizedTexture texture{"wall", 64, 64};
    // Read when the fixture is built, so the destructor restores the value from before the test.
    bool savedTextureLock = EditorOptions.m_bTextureLock;

    ~BrushObjectTest() override { EditorOptions.m_bTextureLock = savedTextureLock; }

    // A box whose faces have world-aligned axes and shifts that are not zero.
    std::unique_ptr<QTE_BrushObject> TexturedBox(const Vector& mins, const Vector& maxs)
    {
        auto brush = BoxBrush(&texture.texture, mins, maxs);
        for (QTE_MapFace* face : brush->m_Faces)
        {
            // World-aligned axes make u and v follow world axes, so texture positions after a
            // transform can be predicted.
            face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
            // Nonzero shifts, so a transform that lost them would change the texture coordinates.
            face->m_TexInfo.uShift = 5;
            face->m_TexInfo.vShift = 7;
            // Recomputed because the shifts changed after the build.
            face->UpdateTexCoords();
        }
        return brush;
    }
};

std::vector<Vector> Vertices(const QTE_MapFace* face)
{
    // A copy, so later edits to the face leave it unchanged.
    return std::vector<Vector>(face->m_pVertices, face->m_pVertices + face->m_iVertexCount);
}

// Equal up to whole texture repeats, which the normalising of the shifts may add.
void ExpectSameTexturePosition(const Vector2D& a, const Vector2D& b)
{
    // For example a.x = 1.25 and b.x = 0.25 differ by exactly one repeat and pass.
    double du = a.x - b.x, dv = a.y - b.y;
    EXPECT_NEAR(du, std::round(du), 1e-4) << a.x << " " << b.x;
    EXPECT_NEAR(dv, std::round(dv), 1e-4) << a.y << " " << b.y;
}

// The normal of the polygon by the plane rule: (v0 - v1) x (v2 - v1), normalised.
Vector PolygonNormal(const QTE_MapFace* face)
{
    const Vector* v = face->m_pVertices;
    Vector n = (v[0] - v[1]).Cross(v[2] - v[1]);
    // Divided by its length, so a dot product with a unit normal of 1 means the same direction.
    return n / std::sqrt(n.Dot(n));
}
} // namespace

TEST_F(BrushObjectTest, CubeFromSixPlanesHasEightVertexAndTwelveEdgeHandles)
{
    Plane planes[6];
    BoxPlanes(Vector(-32, -32, -32), Vector(32, 32, 32), planes);
    auto brush =
        PlaneBrush(&texture.texture, {planes[0], planes[1], planes[2], planes[3], planes[4], planes[5]});

    // From planes alone, each face of the 64-unit cube gets four corners at ±32.
    ASSERT_TRUE(brush->BuildFromPlanes());
    EXPECT_TRUE(brush->m_bValid);
    ASSERT_EQ(brush->m_Faces.count, 6u);
    for (uint32_t i = 0; i < 6; ++i)
    {
        const QTE_MapFace* face = brush->m_Faces[i];
        ASSERT_EQ(face->m_iVertexCount, 4);
        EXPECT_EQ(face->m_HandleIndices.count, 4u);
        for (const Vector& v : Vertices(face))
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(std::fabs(v[axis]), 32.0f);
        // Clockwise seen from outside: the plane rule gives the outward normal back.
        Vector n = PolygonNormal(face);
        EXPECT_NEAR(n.Dot(planes[i].normal), 1.0f, 1e-6);
    }
    EXPECT_EQ(brush->m_VertexHandles.count, 8u);
    ASSERT_EQ(brush->m_EdgeHandles.count, 12u);
    for (const qte_brush_handle_s& edge : brush->m_EdgeHandles)
    {
        EXPECT_EQ(edge.m_iType, BRUSH_HANDLE_EDGE);
        Vector a = brush->m_VertexHandles[edge.m_iFirstVertex].m_vPosition;
        Vector b = brush->m_VertexHandles[edge.m_iSecondVertex].m_vPosition;
        Vector d = b - a;
        // A squared length of 4096 is an edge; a face diagonal would give 8192.
        EXPECT_EQ(d.Dot(d), 64.0f * 64.0f) << "an edge of the cube, not a diagonal";
        EXPECT_EQ(edge.m_vPosition, (a + b) * 0.5f);
    }
}

TEST_F(BrushObjectTest, VerticesCloserThanOneHundredthShareAHandle)
{
    struct Case
    {
        Vector offset;
        int expectedIndex;
    };
    // Along an axis the distance is the offset itself: the float just below one hundredth merges,
    // one hundredth does not. Across a diagonal the components alone are well below it.
    const float belowHundredth = std::nextafter(0.01f, 0.0f);
    // Across a diagonal, 0.007 on two axes is about 0.0099 away and merges while 0.0071 is about
    // 0.01004 and does not; on three axes 0.0057 gives about 0.00987 and 0.0058 about 0.01005.
    for (Case c :
         {Case{Vector(0.005f, 0, 0), 0}, Case{Vector(0.02f, 0, 0), 1}, Case{Vector(0, belowHundredth, 0), 0},
          Case{Vector(0, 0, 0.01f), 1}, Case{Vector(0, 0, -belowHundredth), 0},
          Case{Vector(0.007f, 0.007f, 0), 0}, Case{Vector(0.0071f, 0.0071f, 0), 1},
          Case{Vector(0.0057f, -0.0057f, 0.0057f), 0}, Case{Vector(0.0058f, 0.0058f, -0.0058f), 1}})
    {
        QTE_BrushObject brush;
        // The first handle on an empty brush always gets index 0.
        EXPECT_EQ(brush.AddVertexHandle(Vector(0, 0, 0)), 0);
        EXPECT_EQ(brush.AddVertexHandle(c.offset), c.expectedIndex)
            << c.offset.x << " " << c.offset.y << " " << c.offset.z;
        // A merged vertex adds no handle, leaving 1; a new one makes 2.
        EXPECT_EQ(brush.m_VertexHandles.count, uint32_t(c.expectedIndex + 1));
    }
    // A vertex within reach of two handles joins the first one made.
    QTE_BrushObject brush;
    EXPECT_EQ(brush.AddVertexHandle(Vector(10, 0, 0)), 0);
    EXPECT_EQ(brush.AddVertexHandle(Vector(0, 0, 0)), 1);
    // 0.016 from handle 1, too far to merge, so it becomes handle 2.
    EXPECT_EQ(brush.AddVertexHandle(Vector(0.016f, 0, 0)), 2);
    // 0.008 away from both handle 1 and handle 2; it joins handle 1, the earlier.
    EXPECT_EQ(brush.AddVertexHandle(Vector(0.008f, 0, 0)), 1);
}

TEST_F(BrushObjectTest, PlaneFacesThatGetNoPolygonAreDroppedWithTheirStaleVertices)
{
    // The way a loader hands a brush over: every face with four zero vertices and only its plane;
    // one plane repeated within the tolerances and one face without a normal.
    Plane planes[6];
    BoxPlanes(Vector(16, 16, 16), Vector(80, 80, 80), planes);
    QTE_BrushObject brush;
    auto addFace = [&](const Plane& plane)
    {
        QTE_MapFace* face = new QTE_MapFace(4, &texture.texture, &brush);
        face->m_Plane = plane;
        face->m_uFlags |= FACE_PLANE_POINTS_GIVEN;
        brush.AddFace(face);
    };
    for (const Plane& plane : planes)
        addFace(plane);
    // Repeats the +x plane at 80 within the tolerances, so the build drops it.
    addFace(Plane{Vector(1, 0, 0), 80.005f});
    // A zero normal gives no polygon, so this face is dropped as well.
    addFace(Plane{Vector(0, 0, 0), 0});

    ASSERT_TRUE(brush.BuildFromPlanes());
    brush.CalcBounds();
    EXPECT_EQ(brush.m_Faces.count, 6u);
    for (const QTE_MapFace* face : brush.m_Faces)
        EXPECT_FALSE(face->m_uFlags & FACE_PLANE_POINTS_GIVEN);
    EXPECT_EQ(brush.m_VertexHandles.count, 8u);
    for (const qte_brush_handle_s& handle : brush.m_VertexHandles)
        EXPECT_NE(handle.m_vPosition, Vector(0, 0, 0));
    EXPECT_EQ(brush.m_Bounds.mins, Vector(16, 16, 16));
    EXPECT_EQ(brush.m_Bounds.maxs, Vector(80, 80, 80));
}

TEST_F(BrushObjectTest, PlanesLeavingFewerThanFourFacesAreRefusedWithAMessage)
{
    // Gives the test a directory whose conlog.txt the refusal messages are read from.
    AppDirectoryScope app;
    // Three planes bound nothing; two opposite slabs that do not meet leave nothing of either.
    auto open = PlaneBrush(&texture.texture,
                           {Plane{Vector(1, 0, 0), 0}, Plane{Vector(0, 1, 0), 0}, Plane{Vector(0, 0, 1), 0}});
    EXPECT_FALSE(open->BuildFromPlanes());
    EXPECT_FALSE(open->m_bValid);

    Plane planes[6];
    BoxPlanes(Vector(-32, -32, -32), Vector(32, 32, 32), planes);
    // x <= -40 and the -x plane's x >= -32 have nothing in common, so every polygon is clipped
    // away and 0 faces are left.
    auto apart = PlaneBrush(&texture.texture, {Plane{Vector(1, 0, 0), -40}, planes[1], planes[2], planes[3],
                                               planes[4], planes[5]});
    EXPECT_FALSE(apart->BuildFromPlanes());
    // A refused build leaves neither faces nor handles.
    EXPECT_EQ(apart->m_Faces.count, 0u);
    EXPECT_EQ(apart->m_VertexHandles.count, 0u);

    std::string log = app.read("conlog.txt");
    EXPECT_NE(log.find("BuildFromPlanes: the planes leave 3 faces, a brush needs at least 4\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("BuildFromPlanes: the planes leave 0 faces, a brush needs at least 4\n"),
              std::string::npos)
        << log;
}

// A face missing leaves the others open towards it, their polygons as wide as the first square cut from
// each plane: such planes enclose no solid. Planes that close with fewer than six faces are a solid.
TEST_F(BrushObjectTest, PlanesWhosePolygonsDoNotCloseAreRefusedWithAMessage)
{
    Plane box[6];
    BoxPlanes(Vector(-32, -32, -32), Vector(32, 32, 32), box);
    const float half = std::sqrt(0.5f);
    // x + z <= 0: with x >= -32 and z >= -32 it reaches x = 32 at the bottom and z = 32 at x =
    // -32, so the wedge's bounds equal the box's.
    const Plane slant{Vector(half, 0, half), 0};
    const char* const open = "BuildFromPlanes: the polygons do not close, the planes enclose no solid\n";
    struct Case
    {
        const char* name;
        std::initializer_list<Plane> planes;
        const char* refusal; // null: the planes close
    } cases[] = {
        {"box", {box[0], box[1], box[2], box[3], box[4], box[5]}, nullptr},
        {"wedge", {box[1], box[2], box[3], box[5], slant}, nullptr},
        {"box without its top", {box[0], box[1], box[2], box[3], box[5]}, open},
        {"box whose top repeats its side", {box[0], box[1], box[2], box[3], box[0], box[5]}, open},
        {"wedge without its slant", {box[1], box[2], box[3], box[5]}, open},
        // A plane that is no number cuts every polygon away.
        {"box whose top is no number",
         {box[0], box[1], box[2], box[3], Plane{Vector(0, 0, 1), NAN}, box[5]},
         "BuildFromPlanes: the planes leave 0 faces, a brush needs at least 4\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AppDirectoryScope app;
        auto brush = PlaneBrush(&texture.texture, c.planes);
        // A null refusal means the build succeeds and m_bValid is set.
        EXPECT_EQ(brush->BuildFromPlanes(), !c.refusal);
        EXPECT_EQ(brush->m_bValid, !c.refusal);
        const std::string log = app.read("conlog.txt");
        if (c.refusal)
        {
            EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
            continue;
        }
        // A successful build writes nothing to the log.
        EXPECT_EQ(log, "");
        brush->CalcBounds();
        EXPECT_EQ(brush->m_Bounds.mins, Vector(-32, -32, -32));
        EXPECT_EQ(brush->m_Bounds.maxs, Vector(32, 32, 32));
    }
}

TEST_F(BrushObjectTest, MoreFacesThanTheUseTableHoldsAreRefusedAndLeftAsTheyWere)
{
    AppDirectoryScope app;
    QTE_BrushObject brush;
    // Using <= adds MAX_FACES + 1 faces, one more than allowed.
    for (int i = 0; i <= QTE_BrushObject::MAX_FACES; ++i)
    {
        QTE_MapFace* face = new QTE_MapFace(0, &texture.texture, &brush);
        // Parallel planes at 0, 1, 2 and so on; only their number matters, and the refused build
        // keeps every face.
        face->m_Plane = Plane{Vector(1, 0, 0), float(i)};
        brush.AddFace(face);
    }
    EXPECT_FALSE(brush.BuildFromPlanes());
    EXPECT_EQ(brush.m_Faces.count, uint32_t(QTE_BrushObject::MAX_FACES + 1));
    // The message gives both the face count and the limit.
    EXPECT_NE(app.read("conlog.txt").find("BuildFromPlanes: 16385 faces, a brush may have at most 16384\n"),
              std::string::npos);
}

TEST_F(BrushObjectTest, CopyCountsOnlyTheFacesItCopied)
{
    auto brush = BoxBrush(&texture.texture, Vector(-32, -32, -32), Vector(32, 32, 32));
    // A face of two vertices and one of none stay behind; the handle rebuild passes over both.
    QTE_MapFace* line = new QTE_MapFace(2, &texture.texture, brush.get());
    Vector ends[2] = {Vector(-32, -32, -32), Vector(32, -32, -32)};
    // Two vertices make no polygon.
    line->SetVertices(ends, true);
    brush->AddFace(line);
    brush->AddFace(new QTE_MapFace(0, &texture.texture, brush.get()));
    // The two extra faces leave the cube's 8 vertex and 12 edge handles as they were.
    EXPECT_EQ(brush->m_VertexHandles.count, 8u);
    EXPECT_EQ(brush->m_EdgeHandles.count, 12u);

    // Clone returns a base pointer; the cast restores the brush type and the unique_ptr owns the
    // copy.
    std::unique_ptr<QTE_BrushObject> copy(static_cast<QTE_BrushObject*>(brush->Clone()));
    ASSERT_EQ(copy->m_Faces.count, 6u);
    for (uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(copy->m_Faces[i]->m_pOwner, copy.get());
        EXPECT_EQ(Vertices(copy->m_Faces[i]), Vertices(brush->m_Faces[i]));
        EXPECT_EQ(copy->m_Faces[i]->m_Plane.normal, brush->m_Faces[i]->m_Plane.normal);
    }
    EXPECT_EQ(copy->m_Bounds.mins, Vector(-32, -32, -32));
    EXPECT_EQ(copy->m_Bounds.maxs, Vector(32, 32, 32));
    EXPECT_EQ(copy->m_VertexHandles.count, 0u) << "the caller builds the handles";
}

TEST_F(BrushObjectTest, FitToBoxIgnoresTinyChangesAndMovesWithTheTexture)
{
    EditorOptions.m_bTextureLock = true;
    const Vector mins(-32, -32, -32), maxs(32, 32, 32);
    auto brush = TexturedBox(mins, maxs);
    // The brush's box before the fit, passed as the old bounds.
    BBox old{3, mins, maxs};
    QTE_BoxGizmo& gizmo = *scope.document->m_pBoxGizmo;

    // Unchanged, or moved by less than 0.001: nothing at all, not even the handle rebuild.
    for (Vector shift : {Vector(0, 0, 0), Vector(0.0005f, 0, 0)})
    {
        // Cleared so that a handle rebuild would show up as a count of 8.
        brush->m_VertexHandles.count = 0;
        gizmo.m_vMins = mins + shift;
        gizmo.m_vMaxs = maxs + shift;
        brush->FitToBox(&gizmo, old);
        EXPECT_EQ(brush->m_VertexHandles.count, 0u);
        // The first vertex of the +x face is still the corner (32, 32, 32).
        EXPECT_EQ(brush->m_Faces[0]->m_pVertices[0], Vector(32, 32, 32));
    }

    std::vector<std::vector<Vector>> before;
    std::vector<Vector2D> firstCoords;
    for (const QTE_MapFace* face : brush->m_Faces)
    {
        before.push_back(Vertices(face));
        firstCoords.push_back(face->m_pTexCoords[0]);
    }
    // A whole move of 16 in x: every vertex shifts by 16 and texture lock keeps each texel in
    // place.
    gizmo.m_vMins = mins + Vector(16, 0, 0);
    gizmo.m_vMaxs = maxs + Vector(16, 0, 0);
    brush->FitToBox(&gizmo, old);
    EXPECT_EQ(brush->m_VertexHandles.count, 8u);
    // -32 + 16 = -16.
    EXPECT_EQ(brush->m_Bounds.mins, Vector(-16, -32, -32));
    for (uint32_t i = 0; i < brush->m_Faces.count; ++i)
    {
        QTE_MapFace* face = brush->m_Faces[i];
        for (int v = 0; v < face->m_iVertexCount; ++v)
            EXPECT_EQ(face->m_pVertices[v], before[i][v] + Vector(16, 0, 0));
        // Recomputed so the comparison uses coordinates from the face's current axes and shifts.
        face->UpdateTexCoords();
        ExpectSameTexturePosition(face->m_pTexCoords[0], firstCoords[i]);
    }
}

TEST_F(BrushObjectTest, FitToBoxThatStretchesLeavesTheTextureMappingAlone)
{
    EditorOptions.m_bTextureLock = true;
    const Vector mins(-32, -32, -32), maxs(32, 32, 32);
    auto brush = TexturedBox(mins, maxs);
    QTE_BoxGizmo& gizmo = *scope.document->m_pBoxGizmo;
    // Twice as wide in x, a stretch rather than a move.
    gizmo.m_vMins = Vector(-64, -32, -32);
    gizmo.m_vMaxs = Vector(64, 32, 32);
    brush->FitToBox(&gizmo, BBox{3, mins, maxs});

    EXPECT_EQ(brush->m_Bounds.mins, Vector(-64, -32, -32));
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(64, 32, 32));
    for (const QTE_MapFace* face : brush->m_Faces)
    {
        // Shifts stay at 5 and 7 and scales at 1 although texture lock is on.
        EXPECT_EQ(face->m_TexInfo.uShift, 5.0f);
        EXPECT_EQ(face->m_TexInfo.vShift, 7.0f);
        EXPECT_EQ(face->m_TexInfo.uScale, 1.0f);
        EXPECT_EQ(face->m_TexInfo.vScale, 1.0f);
    }
}

// A resize with the box gizmo, a move (the original a clone leaves behind) and a flip move the planes with
// the polygons, so rays and the clipboard see the brush where it is.
TEST_F(BrushObjectTest, EveryTransformPutsEachFaceOnThePlaneItsPolygonLiesOn)
{
    const Vector mins(-32, -32, -32), maxs(32, 32, 32);
    QTE_BoxGizmo& gizmo = *scope.document->m_pBoxGizmo;
    const int axes[2] = {0, 1};
    const std::pair<const char*, std::function<void(QTE_BrushObject&)>> transforms[] = {
        {"resized",
         [&](QTE_BrushObject& brush)
         {
             gizmo.m_vMins = Vector(-96, -32, -32);
             gizmo.m_vMaxs = Vector(32, 48, 32);
             brush.FitToBox(&gizmo, BBox{3, mins, maxs});
         }},
        {"moved", [](QTE_BrushObject& brush) { brush.Move(Vector(16, 16, 0)); }},
        {"flipped", [&](QTE_BrushObject& brush) { brush.Mirror(1, Vector(64, 0, 0), axes); }},
    };
    for (const auto& [name, transform] : transforms)
    {
        auto brush = TexturedBox(mins, maxs);
        transform(*brush);
        // Each transform must move the box, or the plane check below would hold without proving
        // anything.
        ASSERT_NE(brush->m_Bounds.mins, mins) << name;
        for (const QTE_MapFace* face : brush->m_Faces)
        {
            for (int v = 0; v < face->m_iVertexCount; ++v)
                EXPECT_NEAR(face->m_Plane.normal.Dot(face->m_pVertices[v]), face->m_Plane.dist, 0.001f)
                    << name << ", the face with normal " << face->m_Plane.normal.x << " "
                    << face->m_Plane.normal.y << " " << face->m_Plane.normal.z;
        }
    }
}

TEST_F(BrushObjectTest, ScaleWithTextureLockStretchesTheTextureAlongWithTheFace)
{
    EditorOptions.m_bTextureLock = true;
    auto brush = TexturedBox(Vector(0, 0, 0), Vector(64, 64, 64));
    std::vector<Vector2D> firstCoords;
    for (const QTE_MapFace* face : brush->m_Faces)
        firstCoords.push_back(face->m_pTexCoords[0]);

    // Scaling x by 2 about the box centre at 32 takes 0 to -32 and 64 to 96.
    brush->Scale(Vector(2, 1, 1));
    EXPECT_EQ(brush->m_Bounds.mins, Vector(-32, 0, 0));
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(96, 64, 64));
    for (uint32_t i = 0; i < brush->m_Faces.count; ++i)
    {
        const QTE_MapFace* face = brush->m_Faces[i];
        // Faces whose u axis is world x take a u scale of 2; the others keep 1.
        if (face->m_TexInfo.uAxis == Vector(1, 0, 0))
            EXPECT_FLOAT_EQ(face->m_TexInfo.uScale, 2.0f);
        else
            EXPECT_FLOAT_EQ(face->m_TexInfo.uScale, 1.0f);
        ExpectSameTexturePosition(face->m_pTexCoords[0], firstCoords[i]);
    }
}

TEST_F(BrushObjectTest, RotateQuarterTurnIsExactAndGivesWorldAxesWithoutTextureLock)
{
    EditorOptions.m_bTextureLock = false;
    auto brush = TexturedBox(Vector(0, -16, -16), Vector(64, 16, 16));
    std::vector<std::vector<Vector>> before;
    for (const QTE_MapFace* face : brush->m_Faces)
        before.push_back(Vertices(face));

    // A quarter turn about z maps (x, y, z) to (-y, x, z): y from -16 to 16 becomes x, and x from
    // 0 to 64 becomes y.
    brush->Rotate(Vector(0, 0, 0), Vector(0, 0, 90));
    EXPECT_EQ(brush->m_Bounds.mins, Vector(-16, 0, -16));
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(16, 64, 16));
    for (uint32_t i = 0; i < brush->m_Faces.count; ++i)
    {
        QTE_MapFace* face = brush->m_Faces[i];
        for (int v = 0; v < face->m_iVertexCount; ++v)
        {
            const Vector& old = before[i][v];
            EXPECT_EQ(face->m_pVertices[v], Vector(-old.y, old.x, old.z));
        }
        // The planes are recomputed to agree with the rotated polygons.
        EXPECT_NEAR(face->m_Plane.normal.Dot(PolygonNormal(face)), 1.0f, 1e-6);
        // The axes a world-aligned reset gives the new plane; shifts and scales kept.
        QTE_MapFace reference(0, &texture.texture, nullptr);
        reference.m_Plane = face->m_Plane;
        // TEXRESET_AXES resets only the axes, which is what a rotated face without texture lock
        // should match.
        reference.ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_AXES);
        EXPECT_EQ(face->m_TexInfo.uAxis, reference.m_TexInfo.uAxis);
        EXPECT_EQ(face->m_TexInfo.vAxis, reference.m_TexInfo.vAxis);
        EXPECT_EQ(face->m_TexInfo.uShift, 5.0f);
    }
    EXPECT_EQ(brush->m_VertexHandles.count, 8u);
    // The handles are rebuilt from the rotated faces.
    EXPECT_EQ(brush->m_VertexHandles[0].m_vPosition, brush->m_Faces[0]->m_pVertices[0]);
}

TEST_F(BrushObjectTest, RotateWithTextureLockKeepsEveryVertexOnItsTexel)
{
    EditorOptions.m_bTextureLock = true;
    auto brush = TexturedBox(Vector(0, -16, -16), Vector(64, 16, 16));
    std::vector<std::vector<Vector2D>> before;
    for (const QTE_MapFace* face : brush->m_Faces)
        before.emplace_back(face->m_pTexCoords, face->m_pTexCoords + face->m_iVertexCount);

    // The centre (8, 4, 0) is off the origin, so texture lock must also follow the shift the
    // rotation causes.
    brush->Rotate(Vector(8, 4, 0), Vector(0, 0, 90));
    for (uint32_t i = 0; i < brush->m_Faces.count; ++i)
    {
        const QTE_MapFace* face = brush->m_Faces[i];
        for (int v = 0; v < face->m_iVertexCount; ++v)
            ExpectSameTexturePosition(face->m_pTexCoords[v], before[i][v]);
    }
}

TEST_F(BrushObjectTest, MirrorReversesEveryFaceSoThatItStillFacesOutward)
{
    auto brush = TexturedBox(Vector(2, 1, -4), Vector(10, 5, 4));
    std::vector<std::vector<Vector>> before;
    std::vector<std::vector<Vector2D>> coords;
    for (const QTE_MapFace* face : brush->m_Faces)
    {
        before.push_back(Vertices(face));
        coords.emplace_back(face->m_pTexCoords, face->m_pTexCoords + face->m_iVertexCount);
    }
    const int axes[2] = {0, 1};
    // Here x becomes -x, so x from 2 to 10 becomes -10 to -2.
    brush->Mirror(1, Vector(0, 0, 0), axes);

    EXPECT_EQ(brush->m_Bounds.mins, Vector(-10, 1, -4));
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(-2, 5, 4));
    Vector centre = brush->BoundsCentre();
    bool sawCorner = false;
    for (uint32_t i = 0; i < brush->m_Faces.count; ++i)
    {
        const QTE_MapFace* face = brush->m_Faces[i];
        int n = face->m_iVertexCount;
        for (int v = 0; v < n; ++v)
        {
            // The vertex order is reversed, so new vertex v is old vertex n-1-v, mirrored.
            const Vector& old = before[i][n - 1 - v];
            EXPECT_EQ(face->m_pVertices[v], Vector(-old.x, old.y, old.z));
            // Each u coordinate moves with its vertex into the reversed order.
            EXPECT_EQ(face->m_pTexCoords[v].x, coords[i][n - 1 - v].x);
            // Shows that the corner (10, 5, 4) was seen landing on (-10, 5, 4), so the comparison
            // did not pass vacuously.
            sawCorner |= old == Vector(10, 5, 4) && face->m_pVertices[v] == Vector(-10, 5, 4);
        }
        // With the order reversed, the plane-rule normal still points away from the centre.
        EXPECT_GT(PolygonNormal(face).Dot(Vertices(face)[0] - centre), 0.0f);
    }
    EXPECT_TRUE(sawCorner);
}

TEST_F(BrushObjectTest, MoveShiftsVerticesBoundsHandlesAndPlanes)
{
    auto brush = BoxBrush(&texture.texture, Vector(-32, -32, -32), Vector(32, 32, 32));
    brush->Move(Vector(16, 0, 8));
    EXPECT_EQ(brush->m_Bounds.mins, Vector(-16, -32, -24));
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(48, 32, 40));
    // The +x face at 32 moves to 48.
    EXPECT_EQ(brush->m_Faces[0]->m_Plane.dist, 48.0f) << "the plane goes with the polygon";
    for (const qte_brush_handle_s& handle : brush->m_VertexHandles)
        EXPECT_TRUE(handle.m_vPosition.x == -16 || handle.m_vPosition.x == 48);
}

TEST_F(BrushObjectTest, ApplyVertexHandlesMovesEveryFaceVertexOnTheHandle)
{
    auto brush = BoxBrush(&texture.texture, Vector(-32, -32, -32), Vector(32, 32, 32));
    // That corner is already a vertex, so this returns its existing handle.
    int corner = brush->AddVertexHandle(Vector(32, 32, 32));
    brush->m_VertexHandles[corner].m_vPosition = Vector(40, 32, 32);
    brush->ApplyVertexHandles();

    int moved = 0;
    for (const QTE_MapFace* face : brush->m_Faces)
        for (const Vector& v : Vertices(face))
        {
            EXPECT_NE(v, Vector(32, 32, 32));
            // Three faces of a box meet at each corner.
            moved += v == Vector(40, 32, 32);
        }
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(40, 32, 32));
}

// Two faces may store one corner with zeros of other signs; a handle the tool did not move leaves each
// face's value as it was, so that the saved map and its undo record keep the same bytes.
TEST_F(BrushObjectTest, ApplyVertexHandlesKeepsTheSignOfZeroOfCornersNotMoved)
{
    auto brush = BoxBrush(&texture.texture, Vector(0, 0, 0), Vector(64, 64, 64));
    std::vector<const float*> negativeZeros;
    bool first = true;
    // The first face vertex at the origin is left as it is; the other two, on the other faces
    // meeting there, get x = -0.
    for (QTE_MapFace* face : brush->m_Faces)
        for (int v = 0; v < face->m_iVertexCount; ++v)
            if (face->m_pVertices[v] == Vector(0, 0, 0))
            {
                if (!first)
                {
                    face->m_pVertices[v].x = -0.0f;
                    negativeZeros.push_back(&face->m_pVertices[v].x);
                }
                first = false;
            }
    ASSERT_EQ(negativeZeros.size(), 2u);
    // Since -0 equals 0, the three vertices still share one handle after the rebuild.
    brush->BuildHandles();
    // The corner opposite the origin, so the origin's handle does not move.
    const int corner = brush->AddVertexHandle(Vector(64, 64, 64));
    brush->m_VertexHandles[corner].m_vPosition = Vector(80, 64, 64);
    brush->ApplyVertexHandles();

    EXPECT_EQ(brush->m_Bounds.maxs, Vector(80, 64, 64));
    for (const float* x : negativeZeros)
        EXPECT_TRUE(std::signbit(*x));
}

TEST_F(BrushObjectTest, TransformHandlesPastThePoolAreNotHandedOut)
{
    QTE_Document& document = *scope.document;
    std::vector<std::unique_ptr<QTE_BrushObject>> brushes;
    // Spaced 64 units apart, so no two boxes share a vertex.
    for (int i = 0; i < 40; ++i)
    {
        brushes.push_back(
            BoxBrush(&texture.texture, Vector(64.0f * i, 0, 0), Vector(64.0f * i + 32, 32, 32)));
        brushes.back()->m_pDocument = &document;
        brushes.back()->DrawHandles();
    }
    // 320 vertices and 480 edges asked for in one frame: the pools give what they hold.
    EXPECT_EQ(document.m_iUsedVertexHandles, QTE_Document::TRANSFORM_HANDLES);
    EXPECT_EQ(document.m_iUsedEdgeHandles, QTE_Document::TRANSFORM_HANDLES);
    for (QTE_SelectableObject* handle : document.m_pVertexHandles)
        EXPECT_TRUE(handle->m_bVisible);
    // Handle 8 is the first of the second brush: the pool fills brush by brush, in order.
    EXPECT_EQ(document.m_pVertexHandles[8]->BoundsCentre(), brushes[1]->m_VertexHandles[0].m_vPosition);
    // A full pool returns null.
    EXPECT_EQ(document.AllocVTHandle(Vector()), nullptr);

    // After the reset the next allocation takes slot 0 and places it at the given point.
    document.ResetTransformHandles();
    EXPECT_EQ(document.AllocVTHandle(Vector(1, 2, 3)), document.m_pVertexHandles[0]);
    EXPECT_EQ(document.m_pVertexHandles[0]->BoundsCentre(), Vector(1, 2, 3));
}

TEST_F(BrushObjectTest, SelectingShowsTheBoxAroundTheBrushAndItsFaceCountUnlessGrouped)
{
    struct StatusBar : QTE_StatusBarService
    {
        std::vector<std::pair<int, std::string>> texts;
        void SetPanelText(int panel, const char* text) override { texts.emplace_back(panel, text); }
    } statusBar;
    // Status text goes to the recorder until the service is removed at the end of the test.
    QTE_SetStatusBarService(&statusBar);
    QTE_Document& document = *scope.document;
    // Zeroed so that the box OnSelect sets can be seen.
    document.m_pBoxGizmo->m_vMins = Vector(0, 0, 0);
    document.m_pBoxGizmo->m_vMaxs = Vector(0, 0, 0);
    auto brush = BoxBrush(&texture.texture, Vector(-32, -16, 8), Vector(32, 16, 24));
    brush->m_pDocument = &document;

    brush->OnSelect(nullptr);
    EXPECT_TRUE(document.m_pBoxGizmo->IsVisible());
    EXPECT_EQ(document.m_pBoxGizmo->m_vMins, Vector(-32, -16, 0));
    EXPECT_EQ(document.m_pBoxGizmo->m_vMaxs, Vector(32, 16, 24));
    ASSERT_EQ(statusBar.texts.size(), 1u);
    // Panel 4 gets a text carrying the face count, 6.
    EXPECT_EQ(statusBar.texts[0], std::make_pair(4, std::string("Браш с 6 гранями")));

    QTE_ObjectGroup group("g");
    // Inside a group, selecting adds no further status text.
    brush->m_pParentGroup = &group;
    brush->OnSelect(nullptr);
    EXPECT_EQ(statusBar.texts.size(), 1u);
    QTE_SetStatusBarService(nullptr);
}
