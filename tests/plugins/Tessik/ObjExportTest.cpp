/*
 * Golden-text and property tests of the OBJ export of the Tessik plug-in: maps are built in
 * memory, written through the fixture's Export, and the text is compared whole or in parts.
 * Written vertices have Y and Z swapped and are merged by float equality, and faces become
 * triangles written as v/vt/vn triples, with a "g" line wherever the texture changes and a count
 * after each section. TerrainFixture and Triangles build the maps, whose faces hold raw pointers
 * into storage owned by the fixture or the map, so that storage must outlive the export. The last
 * test reads an export back through the import to check the round trip.
 */
#include "tests/plugins/Tessik/TessikFixture.h"

#include "core/common/BoundedCopy.h"
#include "tests/support/TextCount.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace
{
// A terrain brush of six faces on the box: the top as a grid of the resolution (vertices row by row,
// six indices per cell, texture coordinates 16 times across), the sides as corners only.
class TerrainFixture
{
public:
    // Appends one terrain brush whose six faces follow at the end of map.terrainFaces; a and b are
    // opposite corners of the box, b.z is the top, and resolution applies only to the top.
    void Add(ExchangeMap& map, const Vector& a, const Vector& b, int resolution)
    {
        const Vector corners[6][4] = {
            {{a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}}, // top
            {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}}, // bottom
            {{a.x, a.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}},
            {{b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}},
            {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, a.y, a.z}},
            {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}},
        };
        // The brush starts at the current face count, so brushes from earlier calls keep their own
        // faces.
        map.terrainBrushes.push_back({static_cast<int32_t>(map.terrainFaces.size()), 6, -1});
        for (int side = 0; side < 6; ++side)
        {
            ExchangeTerrainFace face{};
            std::copy(corners[side], corners[side] + 4, face.corners);
            // Only the top gets a grid and "grass"; the other five faces keep resolution 1 with no
            // vertices, and in the golden text each comes out as two triangles over its corners.
            face.resolution = side == 0 ? resolution : 1;
            QTE_BoundedCopy(face.texture, sizeof(face.texture), side == 0 ? "grass" : "dirt");
            if (side == 0)
                Grid(face);
            map.terrainFaces.push_back(face);
        }
    }

private:
    // Fills the face with an (r + 1) by (r + 1) vertex grid spanning the quad from corners[0]
    // toward corners[1] and corners[3], with two triangles per cell. The vertices, texture
    // coordinates and indices live in the fixture, and the face gets only pointers to them.
    void Grid(ExchangeTerrainFace& face)
    {
        int r = face.resolution;
        std::vector<Vector>& vertices = m_vertices.emplace_back();
        auto& uvs = m_uvs.emplace_back();
        std::vector<uint16_t>& indices = m_indices.emplace_back();
        const Vector& c0 = face.corners[0];
        Vector across = face.corners[1] - c0;
        Vector down = face.corners[3] - c0;
        for (int j = 0; j <= r; ++j)
            for (int i = 0; i <= r; ++i)
            {
                // Row j and column i both run from 0 to r. In GoldenTerrainAlone c0 is (0, 64,
                // 16), across is (64, 0, 0) and down is (0, -64, 0), so i = 1, j = 0 gives (32,
                // 64, 16), written as "v 32 16 64" after the Y/Z swap.
                vertices.push_back(c0 + across * (float(i) / r) + down * (float(j) / r));
                // Coordinates run from 0 to 16 across the face; with r = 2 they take the values 0,
                // 8 and 16 seen in the vt lines.
                uvs.push_back({float(i) / r * 16, float(j) / r * 16});
            }
        for (int j = 0; j < r; ++j)
            for (int i = 0; i < r; ++i)
            {
                // These are the corners of cell (i, j) in the row-major grid: a is the top left, b
                // is to its right, c is below b and d is below a. For r = 2 and cell (0, 0), a =
                // 0, b = 1, c = 4 and d = 3, giving triangles 0-1-4 and 4-3-0. Indices are 16-bit,
                // so (r + 1) squared must stay within 65536.
                uint16_t a = uint16_t((r + 1) * j + i), b = uint16_t(a + 1);
                uint16_t c = uint16_t((r + 1) * (j + 1) + i + 1), d = uint16_t((r + 1) * (j + 1) + i);
                indices.insert(indices.end(), {a, b, c, c, d, a});
            }
        face.vertices = vertices.data();
        face.vertexCount = int32_t(vertices.size());
        face.texCoords = reinterpret_cast<float(*)[2]>(uvs.data());
        face.texCoordCount = int32_t(uvs.size());
        face.indices = indices.data();
        face.indexCount = int32_t(indices.size());
    }

    // Deques keep their existing elements in place as they grow, so the buffers a face points to
    // survive later Add calls; the fixture must live for as long as the map it filled is exported.
    std::deque<std::vector<Vector>> m_vertices;
    std::deque<std::vector<std::array<float, 2>>> m_uvs;
    std::deque<std::vector<uint16_t>> m_indices;
};
} // namespace

// A 64 by 32 by 16 box prints its eight corners with Y and Z swapped, so the point (0, 0, 16)
// prints as "v 0 16 0". Every face corner shares the one texture coordinate and the one normal,
// and each of the six faces becomes two triangles.
TEST_F(TessikTest, GoldenCube)
{
    ExchangeMap map;
    map.AddBox({0, 0, 0}, {64, 32, 16}, "BRICK", -1);
    EXPECT_EQ(Export(map), "v 0.000000 16.000000 0.000000\n"
                           "v 0.000000 16.000000 32.000000\n"
                           "v 64.000000 16.000000 32.000000\n"
                           "v 64.000000 16.000000 0.000000\n"
                           "v 0.000000 0.000000 0.000000\n"
                           "v 64.000000 0.000000 0.000000\n"
                           "v 64.000000 0.000000 32.000000\n"
                           "v 0.000000 0.000000 32.000000\n"
                           "\n"
                           "# 8 вершин\n"
                           "\n"
                           "vt 0.000000 0.000000\n"
                           "\n"
                           "# 1 текстуртных координат\n"
                           "\n"
                           "vn 0.000000 0.000000 1.000000\n"
                           "\n"
                           "# 1 нормалей\n"
                           "\n"
                           "g BRICK\n"
                           "f 1/1/1 2/1/1 3/1/1\n"
                           "f 1/1/1 3/1/1 4/1/1\n"
                           "f 5/1/1 6/1/1 7/1/1\n"
                           "f 5/1/1 7/1/1 8/1/1\n"
                           "f 5/1/1 8/1/1 2/1/1\n"
                           "f 5/1/1 2/1/1 1/1/1\n"
                           "f 6/1/1 4/1/1 3/1/1\n"
                           "f 6/1/1 3/1/1 7/1/1\n"
                           "f 5/1/1 1/1/1 4/1/1\n"
                           "f 5/1/1 4/1/1 6/1/1\n"
                           "f 8/1/1 7/1/1 3/1/1\n"
                           "f 8/1/1 3/1/1 2/1/1\n"
                           "\n"
                           "# 12 треугольников\n"
                           "\n");
    // The host's summary gives the counts before and after merging: 36 triangle corners fold into
    // 8 vertices, and 36 coordinates into 1.
    EXPECT_EQ(host.AllPrints(),
              "GenerateObjMesh(): 6 фейсов -> 12 треугольников,перевод на индексы: 36 вершин -> 8 вершин, "
              "36 координат -> 1 координат");
}

// A resolution-2 terrain block gives 13 vertices, the top's 9 grid points plus the 4 bottom
// corners, because the side faces reuse the top's corner points. Its 8 top triangles come first
// under "g grass", then the five dirt faces add 10, for 18 in all.
TEST_F(TessikTest, GoldenTerrainAlone)
{
    ExchangeMap map;
    TerrainFixture terrain;
    terrain.Add(map, {0, 0, 0}, {64, 64, 16}, 2);
    // Normal position 1 although no normal line exists (no brush gave one): kept as the format writes it.
    EXPECT_EQ(Export(map), "v 0.000000 16.000000 64.000000\n"
                           "v 32.000000 16.000000 64.000000\n"
                           "v 32.000000 16.000000 32.000000\n"
                           "v 0.000000 16.000000 32.000000\n"
                           "v 64.000000 16.000000 64.000000\n"
                           "v 64.000000 16.000000 32.000000\n"
                           "v 32.000000 16.000000 0.000000\n"
                           "v 0.000000 16.000000 0.000000\n"
                           "v 64.000000 16.000000 0.000000\n"
                           "v 0.000000 0.000000 0.000000\n"
                           "v 64.000000 0.000000 0.000000\n"
                           "v 64.000000 0.000000 64.000000\n"
                           "v 0.000000 0.000000 64.000000\n"
                           "\n"
                           "# 13 вершин\n"
                           "\n"
                           "vt 0.000000 0.000000\n"
                           "vt 8.000000 0.000000\n"
                           "vt 8.000000 8.000000\n"
                           "vt 0.000000 8.000000\n"
                           "vt 16.000000 0.000000\n"
                           "vt 16.000000 8.000000\n"
                           "vt 8.000000 16.000000\n"
                           "vt 0.000000 16.000000\n"
                           "vt 16.000000 16.000000\n"
                           "\n"
                           "# 9 текстуртных координат\n"
                           "\n"
                           "\n"
                           "# 0 нормалей\n"
                           "\n"
                           "g grass\n"
                           "f 1/1/1 2/2/1 3/3/1\n"
                           "f 3/3/1 4/4/1 1/1/1\n"
                           "f 2/2/1 5/5/1 6/6/1\n"
                           "f 6/6/1 3/3/1 2/2/1\n"
                           "f 4/4/1 3/3/1 7/7/1\n"
                           "f 7/7/1 8/8/1 4/4/1\n"
                           "f 3/3/1 6/6/1 9/9/1\n"
                           "f 9/9/1 7/7/1 3/3/1\n"
                           "g dirt\n"
                           "f 10/1/1 11/1/1 12/1/1\n"
                           "f 12/1/1 13/1/1 10/1/1\n"
                           "f 10/1/1 13/1/1 1/1/1\n"
                           "f 1/1/1 8/1/1 10/1/1\n"
                           "f 11/1/1 9/1/1 5/1/1\n"
                           "f 5/1/1 12/1/1 11/1/1\n"
                           "f 10/1/1 8/1/1 9/1/1\n"
                           "f 9/1/1 11/1/1 10/1/1\n"
                           "f 13/1/1 12/1/1 5/1/1\n"
                           "f 5/1/1 1/1/1 13/1/1\n"
                           "\n"
                           "# 18 треугольников\n"
                           "\n");
}

namespace
{
// One triangle brush per texture, each a single face.
ExchangeMap Triangles(const std::vector<std::pair<std::vector<Vector>, const char*>>& faces)
{
    ExchangeMap map;
    for (const auto& [points, texture] : faces)
    {
        ExchangeFace face{};
        // The points are copied into a new vector in map.polygons and the face points at that
        // copy, so the map owns the storage.
        face.points = map.polygons.emplace_back(points).data();
        face.pointCount = static_cast<int32_t>(points.size());
        QTE_BoundedCopy(face.texture.texture, sizeof(face.texture.texture), texture);
        // Each face gets its own one-face brush, starting at the index the face is about to take
        // in map.faces.
        map.brushes.push_back({static_cast<int32_t>(map.faces.size()), 1, -1, -1});
        map.faces.push_back(face);
    }
    return map;
}

// Collects, in order, every line that begins with "g " after a line break, each with its line end.
// For "x\ng A\nf" the match is at 1 and the next line end at 5, so the substring from 2 of length
// 4 is "g A\n". A group line at the very start of the text is not found.
std::string GroupLines(const std::string& text)
{
    std::string groups;
    for (size_t at = text.find("\ng "); at != std::string::npos; at = text.find("\ng ", at + 1))
        groups += text.substr(at + 1, text.find('\n', at + 1) - at);
    return groups;
}
} // namespace

// All faces are the same triangle, so only the sequence of textures decides where "g" lines go: a
// run of equal textures shares one line, and a texture that returns after another gets a new one.
TEST_F(TessikTest, GroupLineWhereverTheTextureChanges)
{
    const Vector a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case
    {
        std::vector<const char*> textures;
        const char* groups;
    };
    // "A", "B", "B", "A" gives three group lines, not two, since only a change from the previous
    // face counts.
    const Case cases[] = {
        {{"A", "A", "B"}, "g A\ng B\n"},
        {{"A", "B", "B", "A"}, "g A\ng B\ng A\n"},
        {{"A", "A", "A", "B"}, "g A\ng B\n"},
        {{"a", "A"}, "g a\ng A\n"}, // exact comparison
    };
    for (const Case& cs : cases)
    {
        std::vector<std::pair<std::vector<Vector>, const char*>> faces;
        for (const char* texture : cs.textures)
            faces.push_back({{a, b, c}, texture});
        ExchangeMap map = Triangles(faces);
        std::string text = Export(map);
        EXPECT_EQ(GroupLines(text), cs.groups);
        // Every "g" stands right before the triangle that changes the texture.
        EXPECT_EQ(CountOccurrences(text, "\nf "), cs.textures.size());
    }
}

// Vertices merge when their coordinates compare equal as floats. -0.0 equals 0 and joins the first
// such vertex, which keeps its -0.0 spelling, while NaN equals nothing, itself included, so each
// NaN corner becomes a new vertex.
TEST_F(TessikTest, VerticesSwapYAndZAndMergeAsEqualityDoes)
{
    const float nan = std::nanf("");
    ExchangeMap map = Triangles({{{{1, 2, 3}, {-0.0f, 0, 0}, {0, 0, 0}}, "A"},
                                 {{{nan, 0, 0}, {nan, 0, 0}, {1, 2, 3}}, "A"},
                                 {{{0, 0, 0}, {1, 2, 3}, {0, -0.0f, 0}}, "A"}});
    std::string text = Export(map);
    // This checks only the vertex section, up to the first blank line; (1, 2, 3) prints as "1 3
    // 2".
    EXPECT_EQ(text.substr(0, text.find("\n\n")), "v 1.000000 3.000000 2.000000\n"
                                                 "v -0.000000 0.000000 0.000000\n"
                                                 "v nan 0.000000 0.000000\n"
                                                 "v nan 0.000000 0.000000");
    // Traced: face one gives vertices 1 and 2, then 2 again for (0, 0, 0). Face two adds 3 and 4
    // for the two NaNs and reuses 1. Face three reuses 2, 1, and 2 for (0, -0.0, 0).
    EXPECT_NE(text.find("f 1/1/1 2/1/1 2/1/1\nf 3/1/1 4/1/1 1/1/1\nf 2/1/1 1/1/1 2/1/1\n"), std::string::npos)
        << text;
}

// When no face produces a triangle the file holds nothing, not even the empty sections and zero
// counts.
TEST_F(TessikTest, NothingToWriteLeavesTheFileEmpty)
{
    ExchangeMap map;
    map.AddEntity({{"classname", "worldspawn"}});
    EXPECT_EQ(Export(map), "");
    ExchangeMap flat = Triangles({{{{0, 0, 0}, {1, 0, 0}}, "A"}}); // two points: no triangle
    EXPECT_EQ(Export(flat), "");
}

TEST_F(TessikTest, ProgressOfTheExportPhases)
{
    ExchangeMap map;
    map.AddBox({0, 0, 0}, {8, 8, 8}, "A", -1);
    map.AddBox({8, 0, 0}, {16, 8, 8}, "A", -1);
    Export(map);
    EXPECT_EQ(host.progress.begins, 2);
    EXPECT_EQ(host.progress.caption, "Строю индексы");
    // Two boxes of 12 triangles each give the index phase its total of 24.
    EXPECT_EQ(host.progress.total, 24);
    // 26 steps are recorded across both phases, 24 of them matching the index phase's total.
    EXPECT_EQ(host.progress.steps.size(), 2u + 24u);
}

// The folder does not exist, so the open fails.
TEST_F(TessikTest, OpenWriteFailsWhereNoFileCanBeMade)
{
    EXPECT_FALSE(table->SI_OpenWrite(dir.file("no/such/folder/x.obj").c_str()));
}

// What the serializer adapter and the import options would do, one level below them: the cube comes
// back as 12 triangles to extrude, and with Y and Z swapped back each lies on one of the cube's faces.
TEST_F(TessikTest, ExportedCubeImportsAsTrianglesOnItsFaces)
{
    // The bounds are off the origin and x goes negative, so an axis mix-up or a sign error moves
    // points off the planes they are checked against.
    const Vector mins(-16, 0, 8), maxs(48, 32, 40);
    ExchangeMap cube;
    cube.AddBox(mins, maxs, "A", -1);
    Export(cube);
    ExchangeMap back;
    // Reads back the file the export just wrote in the test folder.
    ASSERT_TRUE(ImportThroughTable(table, dir.file("out.obj").c_str(), nullptr, &back));
    ASSERT_EQ(back.brushes.size(), 12u);
    ASSERT_EQ(back.faces.size(), 12u);
    std::vector<int> perSide(6);
    for (size_t i = 0; i < back.brushes.size(); ++i)
    {
        // Each imported triangle is its own brush, with faceCount -1.
        EXPECT_EQ(back.brushes[i].faceCount, -1);
        ExchangeFace& face = back.faces[static_cast<size_t>(back.brushes[i].firstFace)];
        ASSERT_EQ(face.pointCount, 3);
        for (int p = 0; p < 3; ++p)
            std::swap(face.points[p].y, face.points[p].z); // the import options' Y/Z swap
        int sides = 0;
        for (int axis = 0; axis < 3; ++axis)
            for (int end = 0; end < 2; ++end)
            {
                float plane = end ? maxs[axis] : mins[axis];
                // The exact float comparison holds because the coordinates are whole numbers that
                // print and read back unchanged.
                if (face.points[0][axis] == plane && face.points[1][axis] == plane &&
                    face.points[2][axis] == plane)
                {
                    ++perSide[axis * 2 + end];
                    ++sides;
                }
            }
        // A triangle on two planes at once would be degenerate, and one on no plane would be off
        // the cube.
        EXPECT_EQ(sides, 1) << i;
    }
    // Each of the six sides, indexed axis * 2 + end, holds exactly its two triangles.
    EXPECT_EQ(perSide, std::vector<int>(6, 2));
}
