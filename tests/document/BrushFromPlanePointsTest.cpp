// Brushes built from the three plane points a map gives per face, as a loader hands them over: the
// shapes single precision lost (planes a fraction of a degree apart, faces a few hundredths of a unit
// wide, corners near the edge of the world), planes that bound nothing, and the points written back.

#include "document/BrushObject.h"
#include "document/MapFace.h"
#include "tests/document/FaceFixture.h"
#include "tests/support/BoxPlanePoints.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Points = std::array<PreciseVector, 3>;

class BrushFromPlanePoints : public testing::Test
{
protected:
    // A brush of faces given by their points (normal along (p0 − p1) × (p2 − p1)), as read from a map.
    // The points of each face are put in the order that turns its normal away from the inside point.
    std::unique_ptr<QTE_BrushObject> ReadBrush(std::vector<Points>& faces, const PreciseVector& inside)
    {
        for (Points& p : faces)
        {
            if ((p[0] - p[1]).Cross(p[2] - p[1]).Dot(inside - p[1]) > 0)
                std::swap(p[0], p[2]);
        }
        auto brush = std::make_unique<QTE_BrushObject>();
        for (const Points& points : faces)
        {
            auto* face = new QTE_MapFace(4, &texture.texture, brush.get());
            face->m_uFlags |= FACE_PLANE_POINTS_GIVEN | FACE_PLANE_POINTS_READ;
            for (int i = 0; i < 3; ++i)
                face->m_vPlanePoints[i] = points[i];
            face->CalcPlane();
            brush->AddFace(face);
        }
        return brush;
    }

    ActiveDocumentScope scope{1.0f};
    SizedTexture texture{"wall", 64, 64};
};

PrecisePlane PlaneOf(const Points& p)
{
    PrecisePlane plane;
    EXPECT_TRUE(PlaneThroughPoints(p[0], p[1], p[2], &plane));
    return plane;
}

double PolygonArea(const QTE_MapFace& face)
{
    PreciseVector sum;
    for (int i = 1; i + 1 < face.m_iVertexCount; ++i)
        sum = sum + (PreciseVector(face.m_pVertices[i]) - PreciseVector(face.m_pVertices[0]))
                        .Cross(PreciseVector(face.m_pVertices[i + 1]) - PreciseVector(face.m_pVertices[0]));
    return sum.Length() / 2;
}
} // namespace

TEST_F(BrushFromPlanePoints, EveryPlaneThatBoundsTheSolidKeepsItsFace)
{
    struct Case
    {
        const char* name;
        std::vector<Points> faces;
        PreciseVector inside;
        double smallestArea; // of the thinnest face, roughly
    };
    std::vector<Case> cases;

    // A roof of two planes meeting over the origin's line, 0.22 degrees apart: their normals agree to
    // 0.99999 and their distances exactly.
    {
        std::vector<Points> faces = BoxPlanePoints(PreciseVector(0, -128, 0), PreciseVector(512, 128, 64));
        faces[4] = {PreciseVector(0, 0, 64), PreciseVector(512, 0, 64), PreciseVector(512, 128, 63.5)};
        faces.push_back({PreciseVector(512, 0, 64), PreciseVector(0, 0, 64), PreciseVector(0, -128, 63.5)});
        cases.push_back({"shallow roof", faces, PreciseVector(256, 0, 32), 1000});
    }
    // A bevel 0.05 units wide and deep along a 1024-unit edge, and one 0.02 wide and 0.005 deep.
    for (double width : {0.05, 0.02})
    {
        std::vector<Points> faces = BoxPlanePoints(PreciseVector(0, 0, 0), PreciseVector(1024, 64, 64));
        double depth = width == 0.05 ? 0.05 : 0.005;
        faces.push_back({PreciseVector(0, 64 - width, 64), PreciseVector(1024, 64 - width, 64),
                         PreciseVector(1024, 64, 64 - depth)});
        cases.push_back({width == 0.05 ? "thin bevel" : "thinner bevel", faces, PreciseVector(512, 32, 32),
                         1024 * width});
    }
    // Near the corner of the world, a wedge whose slope falls 0.1 over 700 units.
    {
        std::vector<Points> faces =
            BoxPlanePoints(PreciseVector(32000, 32000, 32000), PreciseVector(32768, 32700, 32768));
        faces[4] = {PreciseVector(32000, 32000, 32768), PreciseVector(32768, 32000, 32768),
                    PreciseVector(32768, 32700, 32767.9)};
        cases.push_back({"world corner", faces, PreciseVector(32400, 32400, 32400), 1000});
    }
    // A prism of 60 walls, 6 degrees apart, its corners at three decimals.
    {
        std::vector<Points> faces;
        const int sides = 58;
        auto corner = [](int i)
        {
            double a = 2 * M_PI * i / sides;
            return PreciseVector(std::round(300 * std::cos(a) * 1000) / 1000 + 1000.5,
                                 std::round(200 * std::sin(a) * 1000) / 1000 - 700.25, 0);
        };
        for (int i = 0; i < sides; ++i)
        {
            PreciseVector a = corner(i), b = corner(i + 1);
            faces.push_back(
                {PreciseVector(a.x, a.y, 96), PreciseVector(a.x, a.y, 0), PreciseVector(b.x, b.y, 0)});
        }
        faces.push_back({PreciseVector(0, 0, 96), PreciseVector(1, 0, 96), PreciseVector(1, 1, 96)});
        faces.push_back({PreciseVector(1, 1, 0), PreciseVector(1, 0, 0), PreciseVector(0, 0, 0)});
        cases.push_back({"60 faces", faces, PreciseVector(1000.5, -700.25, 48), 100});
    }

    for (Case& c : cases)
    {
        auto brush = ReadBrush(c.faces, c.inside);
        std::vector<int> dropped;
        ASSERT_TRUE(brush->BuildFromPlanes(&dropped)) << c.name;
        EXPECT_TRUE(dropped.empty()) << c.name << ": face " << dropped.front() << " dropped";
        ASSERT_EQ(brush->m_Faces.count, c.faces.size()) << c.name;
        for (uint32_t f = 0; f < brush->m_Faces.count; ++f)
        {
            const QTE_MapFace* face = brush->m_Faces[f];
            const PrecisePlane plane = PlaneOf(c.faces[f]);
            EXPECT_GE(face->m_iVertexCount, 3) << c.name << " face " << f;
            EXPECT_GT(PolygonArea(*face), c.smallestArea * 0.5) << c.name << " face " << f;
            for (int v = 0; v < face->m_iVertexCount; ++v)
            {
                // As close as the float vertices can stand.
                EXPECT_LT(std::fabs(plane.Distance(PreciseVector(face->m_pVertices[v]))), 0.002)
                    << c.name << " face " << f << " vertex " << v;
            }
        }
    }
}

TEST_F(BrushFromPlanePoints, PlanesThatBoundNothingAreDroppedByNumber)
{
    std::vector<Points> faces = BoxPlanePoints(PreciseVector(0, 0, 0), PreciseVector(64, 64, 64));
    // Face 6 stands outside the box, face 7 is face 0's plane by other points, face 8 cuts 0.0005
    // deep: thinner than a face is kept.
    faces.push_back({PreciseVector(100, 0, 0), PreciseVector(100, 64, 0), PreciseVector(100, 64, 64)});
    faces.push_back({PreciseVector(64, 10, 10), PreciseVector(64, 20, 10), PreciseVector(64, 20, 20)});
    faces.push_back(
        {PreciseVector(0, 63.9995, 64), PreciseVector(64, 63.9995, 64), PreciseVector(64, 64, 63.9995)});
    auto brush = ReadBrush(faces, PreciseVector(32, 32, 32));
    std::vector<int> dropped;
    ASSERT_TRUE(brush->BuildFromPlanes(&dropped));
    EXPECT_EQ(dropped, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(brush->m_Faces.count, 6u);
}

TEST_F(BrushFromPlanePoints, AFaceWritesItsReadPointsUntilAnEditMovesItsPlane)
{
    std::vector<Points> faces = BoxPlanePoints(PreciseVector(-6, 1500, 100), PreciseVector(58, 1568, 156));
    // A slanted top given by points that are not its corners, one of them written with many digits.
    faces[4] = {PreciseVector(-6, 1568, 156), PreciseVector(-1311.9999999999998, 1568, 156),
                PreciseVector(-6, 1500, 140.125)};
    auto brush = ReadBrush(faces, PreciseVector(26, 1534, 120));
    ASSERT_TRUE(brush->BuildFromPlanes());
    brush->CalcPlanes();
    for (uint32_t f = 0; f < brush->m_Faces.count; ++f)
    {
        PreciseVector written[3];
        ASSERT_TRUE(brush->m_Faces[f]->WrittenPlanePoints(written)) << f;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(written[i], faces[f][i]) << "face " << f << " point " << i;
    }

    // An undo copy and its copy back keep the points with the plane.
    std::unique_ptr<QTE_MapFace> copy(brush->m_Faces[4]->Clone(nullptr));
    std::unique_ptr<QTE_MapFace> back(copy->Clone(nullptr));
    PreciseVector written[3];
    ASSERT_TRUE(back->WrittenPlanePoints(written));
    EXPECT_EQ(written[0], faces[4][0]);

    // Moved, every face stands on a new plane: the side faces write whole-number corners of their
    // polygons, the slanted top the corners of its polygon at full precision, on its moved plane.
    brush->Move(Vector(16, 8, 0));
    brush->CalcPlanes();
    for (uint32_t f = 0; f < brush->m_Faces.count; ++f)
    {
        const QTE_MapFace* face = brush->m_Faces[f];
        ASSERT_TRUE(face->WrittenPlanePoints(written)) << f;
        PrecisePlane moved = PlaneOf(faces[f]);
        moved.dist += moved.normal.Dot(PreciseVector(16, 8, 0));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_LT(std::fabs(moved.Distance(written[i])), 1e-4) << "face " << f << " point " << i;
            if (f == 4)
                continue;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(written[i][axis], std::round(written[i][axis])) << "face " << f << " point " << i;
        }
        PrecisePlane plane = PlaneOf({written[0], written[1], written[2]});
        EXPECT_GT(plane.normal.Dot(moved.normal), 0.999999) << f;
    }
}
