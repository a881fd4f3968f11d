// A map's planes through the editor: the Valve-220 plug-in reading a map into a document, which builds
// its brushes from their planes, and writing it back, directly and after the editor's own map file. A
// brush must come out as the map's compilers took it in.

#include "core/common/PreciseVector.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "persistence/SerializerRegistry.h"
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "tests/support/BoxPlanePoints.h"
#include "tests/support/FileContents.h"
#include "tests/support/GeneratedValveMap.h"
#include "tests/support/MapBrushPlanes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t DOSTREL_UID = 182017184;
constexpr uint32_t TQM_UID = 0;
// No plane may move further than this through a round trip.
constexpr double PLANE_MOVE_LIMIT = 0.001;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

bool PlaneOf(const std::array<PreciseVector, 3>& points, PrecisePlane* plane)
{
    return PlaneThroughPoints(points[0], points[1], points[2], plane);
}

// How far the written planes stand from the given ones where the faces are (at the imported face's
// vertices), and how many faces moved.
struct Movement
{
    double largest = 0;
    int over = 0;      // faces moved by more than PLANE_MOVE_LIMIT
    int overTenth = 0; // faces moved by more than 0.0001
    int unmatched = 0; // brushes or faces without a written counterpart
    std::string worst; // the face moved furthest, with its written points
};

Movement MeasureMovement(const std::vector<QTE_BrushObject*>& brushes,
                         const std::vector<MapBrushPlanes>& given, const std::vector<MapBrushPlanes>& written)
{
    Movement m;
    if (brushes.size() != written.size())
        m.unmatched += static_cast<int>(std::max(brushes.size(), written.size()) -
                                        std::min(brushes.size(), written.size()));
    for (size_t b = 0; b < std::min(brushes.size(), written.size()); ++b)
    {
        const QTE_BrushObject* brush = brushes[b];
        if (brush->m_Faces.count != written[b].planes.size() ||
            brush->m_Faces.count != given[b].planes.size())
        {
            ++m.unmatched;
            continue;
        }
        for (uint32_t f = 0; f < brush->m_Faces.count; ++f)
        {
            const QTE_MapFace* face = brush->m_Faces[f];
            PrecisePlane plane, original;
            if (!PlaneOf(written[b].planes[f], &plane) || !PlaneOf(given[b].planes[f], &original))
            {
                ++m.unmatched;
                continue;
            }
            double moved = 0;
            for (int v = 0; v < face->m_iVertexCount; ++v)
            {
                PreciseVector at(face->m_pVertices[v]);
                moved = std::max(moved, std::fabs(plane.Distance(at) - original.Distance(at)));
            }
            if (moved > m.largest)
            {
                char text[512];
                const auto& p = written[b].planes[f];
                snprintf(text, sizeof(text),
                         "brush %zu face %u (%d vertices): ( %.17g %.17g %.17g ) ( %.17g %.17g %.17g ) ( "
                         "%.17g %.17g %.17g )",
                         b, f, face->m_iVertexCount, p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x,
                         p[2].y, p[2].z);
                m.worst = text;
            }
            m.largest = std::max(m.largest, moved);
            m.over += moved > PLANE_MOVE_LIMIT;
            m.overTenth += moved > 0.0001;
        }
    }
    return m;
}

// The largest distance of an imported polygon's vertices from the plane its face was given.
double LargestOffPlane(const std::vector<QTE_BrushObject*>& brushes, const std::vector<MapBrushPlanes>& given)
{
    double largest = 0;
    for (size_t b = 0; b < std::min(brushes.size(), given.size()); ++b)
        for (uint32_t f = 0; f < brushes[b]->m_Faces.count && f < given[b].planes.size(); ++f)
        {
            PrecisePlane plane;
            if (!PlaneOf(given[b].planes[f], &plane))
                continue;
            const QTE_MapFace* face = brushes[b]->m_Faces[f];
            for (int v = 0; v < face->m_iVertexCount; ++v)
                largest = std::max(largest, std::fabs(plane.Distance(PreciseVector(face->m_pVertices[v]))));
        }
    return largest;
}

// Faces of the second document whose vertex count differs from the first's, counting missing brushes
// and faces; the largest distance between matching vertices.
struct ShapeChange
{
    int vertexCounts = 0;
    double largestShift = 0;
};

ShapeChange CompareShapes(const std::vector<QTE_BrushObject*>& a, const std::vector<QTE_BrushObject*>& b)
{
    ShapeChange change;
    change.vertexCounts += static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        if (a[i]->m_Faces.count != b[i]->m_Faces.count)
        {
            ++change.vertexCounts;
            continue;
        }
        for (uint32_t f = 0; f < a[i]->m_Faces.count; ++f)
        {
            const QTE_MapFace* fa = a[i]->m_Faces[f];
            const QTE_MapFace* fb = b[i]->m_Faces[f];
            if (fa->m_iVertexCount != fb->m_iVertexCount)
            {
                ++change.vertexCounts;
                continue;
            }
            for (int v = 0; v < fa->m_iVertexCount; ++v)
            {
                double nearest = 1e30;
                for (int w = 0; w < fb->m_iVertexCount; ++w)
                    nearest = std::min(
                        nearest,
                        (PreciseVector(fa->m_pVertices[v]) - PreciseVector(fb->m_pVertices[w])).Length());
                change.largestShift = std::max(change.largestShift, nearest);
            }
        }
    }
    return change;
}

int CountBreakingCompilerRule(const std::vector<MapBrushPlanes>& brushes, std::string* first)
{
    int broken = 0;
    for (size_t b = 0; b < brushes.size(); ++b)
    {
        std::string why;
        if (!MeetsCompilerBrushRule(brushes[b], 1e-6, &why))
        {
            if (broken++ == 0)
                *first = "brush " + std::to_string(b) + ": " + why;
        }
    }
    return broken;
}

// Faces whose written points are not exactly the points given, counting missing ones.
int ChangedPoints(const std::vector<MapBrushPlanes>& given, const std::vector<MapBrushPlanes>& written)
{
    int changed =
        static_cast<int>(std::max(given.size(), written.size()) - std::min(given.size(), written.size()));
    for (size_t b = 0; b < std::min(given.size(), written.size()); ++b)
    {
        if (given[b].planes.size() != written[b].planes.size())
        {
            ++changed;
            continue;
        }
        for (size_t f = 0; f < given[b].planes.size(); ++f)
            changed += given[b].planes[f] != written[b].planes[f];
    }
    return changed;
}

size_t FaceCount(const std::vector<QTE_BrushObject*>& brushes)
{
    size_t faces = 0;
    for (const QTE_BrushObject* brush : brushes)
        faces += brush->m_Faces.count;
    return faces;
}

// A face line by the three points, ordered so that the normal points away from the inside point, each
// number as "%.17g" writes it.
std::string FaceLine(std::array<PreciseVector, 3> p, const PreciseVector& inside)
{
    if ((p[0] - p[1]).Cross(p[2] - p[1]).Dot(inside - p[1]) > 0)
        std::swap(p[0], p[2]);
    char line[512];
    snprintf(line, sizeof(line),
             "( %.17g %.17g %.17g ) ( %.17g %.17g %.17g ) ( %.17g %.17g %.17g ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 "
             "] 0 1 1\n",
             p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x, p[2].y, p[2].z);
    return line;
}

// "{", the six faces of the box from lo to hi (the top given by `top` when there is one), the extra
// face lines, "}".
std::string BoxBrushText(const PreciseVector& lo, const PreciseVector& hi, const std::string& extra = "",
                         const std::array<PreciseVector, 3>* top = nullptr)
{
    std::vector<std::array<PreciseVector, 3>> faces = BoxPlanePoints(lo, hi);
    if (top)
        faces[4] = *top;
    std::string text = "{\n";
    for (const auto& face : faces)
        text += FaceLine(face, (lo + hi) * 0.5);
    return text + extra + "}\n";
}

class MapPlanesThroughLoader : public BuiltPluginFixture
{
protected:
    void SetUp() override
    {
        dostrel = LoadBuilt("Dostrel", DOSTREL_UID);
        ASSERT_NE(dostrel, nullptr);
        tqm = QTE_FindSerializerByUID(TQM_UID);
        ASSERT_NE(tqm, nullptr);
    }

    std::unique_ptr<QTE_Document> Import(const std::string& path)
    {
        std::unique_ptr<QTE_Document> document = maps.NewDocument();
        EXPECT_TRUE(document->LoadFromFile(path.c_str(), dostrel)) << path;
        return document;
    }

    std::string Export(QTE_Document& document, const std::string& name)
    {
        const std::string path = maps.dir.file(name);
        EXPECT_TRUE(document.ExportToFile(path.c_str(), dostrel)) << name;
        return ReadWholeFile(path);
    }

    QTE_Serializer* dostrel = nullptr;
    QTE_Serializer* tqm = nullptr;
};

// A plane that bounds nothing is named by entity and brush as it is dropped; every face kept writes
// back the very numbers it was read with, as "%f" writes them where that is exact.
TEST_F(MapPlanesThroughLoader, DroppedPlanesAreNamedAndKeptFacesWriteTheirOwnPoints)
{
    // In the order that turns the normal up.
    const std::array<PreciseVector, 3> slanted = {PreciseVector(-6, 1500, 140.125),
                                                  PreciseVector(-1311.9999999999998, 1568, 156),
                                                  PreciseVector(-6, 1568, 156)};
    std::string text = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n";
    text += BoxBrushText(PreciseVector(-6, 1500, 100), PreciseVector(58, 1568, 156), "", &slanted);
    text += "}\n{\n\"classname\" \"func_wall\"\n";
    text += BoxBrushText(PreciseVector(0, 0, 0), PreciseVector(64, 64, 64));
    // Brush 1 of entity 1: a plane outside the box, and the box's +x plane again by other points.
    const PreciseVector boxInside(32, 32, 32);
    text += BoxBrushText(
        PreciseVector(0, 0, 0), PreciseVector(64.5, 64, 64),
        FaceLine({PreciseVector(100, 0, 0), PreciseVector(100, 64, 0), PreciseVector(100, 64, 64)},
                 boxInside) +
            FaceLine({PreciseVector(64.5, 10, 10), PreciseVector(64.5, 20, 10), PreciseVector(64.5, 20, 20)},
                     boxInside));
    text += "}\n";
    const std::string path = maps.dir.file("fixture.map");
    WriteText(path, text);

    console.lines.clear();
    std::unique_ptr<QTE_Document> document = Import(path);
    ASSERT_EQ(Brushes(*document).size(), 3u);
    EXPECT_EQ(Brushes(*document)[2]->m_Faces.count, 6u);
    EXPECT_TRUE(console.Contains("сущность 1, браш 1: плоскость 6 не ограничивает объём, пропущена"));
    EXPECT_TRUE(console.Contains("сущность 1, браш 1: плоскость 7 не ограничивает объём, пропущена"));
    int droppedLines = 0;
    for (const std::string& line : console.lines)
        droppedLines += line.find("не ограничивает объём") != std::string::npos;
    EXPECT_EQ(droppedLines, 2);

    const std::string written = Export(*document, "fixture-out.map");
    EXPECT_NE(
        written.find("( -6.000000 1500.000000 140.125000 ) ( -1311.9999999999998 1568.000000 156.000000 ) "
                     "( -6.000000 1568.000000 156.000000 ) WALL"),
        std::string::npos)
        << written;
    std::vector<MapBrushPlanes> given = ReadMapBrushPlanes(text);
    given[2].planes.resize(6);
    EXPECT_EQ(ChangedPoints(given, ReadMapBrushPlanes(written)), 0) << written;
}

// The round trips on a generated map of a real map's shape: every face imported, no plane moved by
// more than 0.001 and no vertex count changed through .map -> .map and .map -> TQM -> .map, the written
// file reading back as the same brushes, and every written brush one the compilers accept.
TEST_F(MapPlanesThroughLoader, AMapOfARealMapsShapeKeepsEveryFaceAndPlane)
{
    const GeneratedMap generated = GenerateValveMap(GeneratedMapShape{});
    const std::string source = maps.dir.file("generated.map");
    WriteText(source, generated.text);
    const std::vector<MapBrushPlanes> given = ReadMapBrushPlanes(generated.text);
    ASSERT_EQ(given.size(), static_cast<size_t>(generated.brushes));
    std::string broken;
    ASSERT_EQ(CountBreakingCompilerRule(given, &broken), 0) << "the generated map itself: " << broken;

    // Import keeps every face, and drops no plane.
    console.lines.clear();
    std::unique_ptr<QTE_Document> imported = Import(source);
    const std::vector<QTE_BrushObject*> brushes = Brushes(*imported);
    EXPECT_EQ(brushes.size(), given.size());
    EXPECT_EQ(FaceCount(brushes), static_cast<size_t>(generated.faces));
    EXPECT_FALSE(console.Contains("пропущен")) << console.lines.front();
    const double offPlane = LargestOffPlane(brushes, given);

    // .map -> .map: the same planes, the same faces.
    const std::string direct = Export(*imported, "direct.map");
    const std::vector<MapBrushPlanes> directPlanes = ReadMapBrushPlanes(direct);
    const Movement directMove = MeasureMovement(brushes, given, directPlanes);
    WriteText(maps.dir.file("direct-copy.map"), direct);
    std::unique_ptr<QTE_Document> reread = Import(maps.dir.file("direct-copy.map"));
    const ShapeChange directShape = CompareShapes(brushes, Brushes(*reread));
    EXPECT_EQ(Export(*reread, "direct-again.map"), direct) << "the written file read back writes itself";

    // .map -> TQM -> .map.
    const std::string tqmPath = maps.dir.file("generated.tqm");
    ASSERT_TRUE(imported->SaveToFile(tqmPath.c_str(), tqm));
    std::unique_ptr<QTE_Document> reopened = maps.NewDocument();
    ASSERT_TRUE(reopened->LoadFromFile(tqmPath.c_str(), tqm));
    const std::string throughTqm = Export(*reopened, "through-tqm.map");
    const std::vector<MapBrushPlanes> tqmPlanes = ReadMapBrushPlanes(throughTqm);
    const Movement tqmMove = MeasureMovement(brushes, given, tqmPlanes);
    std::unique_ptr<QTE_Document> tqmReread = Import(maps.dir.file("through-tqm.map"));
    const ShapeChange tqmShape = CompareShapes(brushes, Brushes(*tqmReread));

    std::string directBroken, tqmBroken;
    const int directIllegal = CountBreakingCompilerRule(directPlanes, &directBroken);
    const int tqmIllegal = CountBreakingCompilerRule(tqmPlanes, &tqmBroken);

    printf("generated map: %d brushes, %d faces, %d of %d plane-point coordinates with fractions (%.1f %%), "
           "%d thin bevels, %d shallow roofs\n",
           generated.brushes, generated.faces, generated.fractionalCoordinates, generated.coordinates,
           100.0 * generated.fractionalCoordinates / generated.coordinates, generated.slivers,
           generated.shallowRoofs);
    printf("import: %zu faces kept; polygon vertices (floats) off their planes by at most %.3g\n",
           FaceCount(brushes), offPlane);
    printf(
        ".map -> .map: planes moved by at most %.3g (%d faces over 0.0001, %d over 0.001); re-read: %d faces "
        "changed vertex count, vertices moved by at most %.3g; %d brushes break the compilers' rule\n",
        directMove.largest, directMove.overTenth, directMove.over, directShape.vertexCounts,
        directShape.largestShift, directIllegal);
    printf(
        ".map -> TQM -> .map: planes moved by at most %.3g (%d faces over 0.0001, %d over 0.001); re-read: "
        "%d "
        "faces changed vertex count, vertices moved by at most %.3g; %d brushes break the compilers' rule\n",
        tqmMove.largest, tqmMove.overTenth, tqmMove.over, tqmShape.vertexCounts, tqmShape.largestShift,
        tqmIllegal);

    EXPECT_LE(offPlane, PLANE_MOVE_LIMIT);
    EXPECT_EQ(directMove.unmatched, 0);
    EXPECT_EQ(ChangedPoints(given, directPlanes), 0) << "an unedited face writes its own points";
    EXPECT_LE(directMove.largest, PLANE_MOVE_LIMIT);
    EXPECT_EQ(directShape.vertexCounts, 0);
    EXPECT_LE(directShape.largestShift, PLANE_MOVE_LIMIT);
    EXPECT_EQ(tqmMove.unmatched, 0);
    EXPECT_EQ(tqmMove.over, 0) << tqmMove.worst;
    EXPECT_EQ(tqmShape.vertexCounts, 0);
    EXPECT_EQ(directIllegal, 0) << directBroken;
    EXPECT_EQ(tqmIllegal, 0) << tqmBroken;
}
} // namespace
