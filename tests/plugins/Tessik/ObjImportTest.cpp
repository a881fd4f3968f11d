/*
 * Tests of the OBJ import, where text is loaded through the fixture's Import and each triangle
 * comes back as its own brush of one three-point face with the aaatrigger texture. Polygons are
 * split into fans from their first corner. Each index is the leading integer of its token, counted
 * from 1, or from the end when negative. Words are read across line ends, so "#" starts no
 * comment, and a damaged file fails with a message giving its line counted from 0. Other tests
 * cover the progress phases, what a load hands out, and that each load starts anew.
 */
#include "tests/plugins/Tessik/TessikFixture.h"

#include <cstring>
#include <vector>

namespace
{
using Triangle = std::vector<Vector>;

// Turns the map back into triangles by taking the first face of each brush, in brush order; the
// face is looked up with at, so a bad firstFace throws instead of reading past the array.
std::vector<Triangle> Triangles(const ExchangeMap& map)
{
    std::vector<Triangle> triangles;
    for (const ExchangeBrush& brush : map.brushes)
    {
        const ExchangeFace& face = map.faces.at(static_cast<size_t>(brush.firstFace));
        triangles.push_back(Triangle(face.points, face.points + face.pointCount));
    }
    return triangles;
}

// The four corners of the unit square in the z = 0 plane, numbered 1 to 4 as A, B, C and D.
const std::string SQUARE = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
const Vector A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0);
} // namespace

// Files and the triangles they give: fans from the first corner, the leading integer of each face token.
TEST_F(TessikTest, ImportTable)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<Triangle> triangles;
        const char* printed;
    };
    // On the square, "f 1 2 3 4" gives A-B-C and A-C-D, and with four vertices read, -4 is vertex
    // 1 and -1 is vertex 4. Only the leading integer counts, so 1/5/7 names vertex 1 even though
    // there is no vt 5. The words of "# v 1 2 3" are still read, so (1, 2, 3) becomes vertex 1 and
    // A and B move to 2 and 3.
    const Case cases[] = {
        {"quad as a fan", SQUARE + "f 1 2 3 4\n", {{A, B, C}, {A, C, D}}, ""},
        {"v/vt/vn uses the vertex only",
         SQUARE + "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nf 1/5/7 2/6/8 3/4/9\n",
         {{A, B, C}},
         ""},
        {"v/vt, v//vn, v/vt/vn and plain v",
         SQUARE + "f 1/1 2/2 3/3\nf 1//1 3//1 4//1\nf 4/1/1 3/2/1 2/3/1\nf 2 3 4\n",
         {{A, B, C}, {A, C, D}, {D, C, B}, {B, C, D}},
         ""},
        {"a 6-gon as four triangles",
         "v 0 0 0\nv 2 0 0\nv 3 1 0\nv 2 2 0\nv 0 2 0\nv -1 1 0\nf 1 2 3 4 5 6\n",
         {{{0, 0, 0}, {2, 0, 0}, {3, 1, 0}},
          {{0, 0, 0}, {3, 1, 0}, {2, 2, 0}},
          {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}},
          {{0, 0, 0}, {0, 2, 0}, {-1, 1, 0}}},
         ""},
        {"negative indices count back from the last vertex read",
         SQUARE + "f -4 -3 -2 -1\n",
         {{A, B, C}, {A, C, D}},
         ""},
        {"negative with slashes", SQUARE + "f -4/-1 -3/-1 -2/-1\n", {{A, B, C}}, ""},
        {"# starts no comment", "# v 1 2 3\nv 0 0 0\nv 1 0 0\nf 1 2 3\n", {{{1, 2, 3}, A, B}}, ""},
        {"ignored keywords",
         "mtllib a.mtl\no Cube\ng group one\ns off\nusemtl stone\nv 0 0 0 0.5 0.5 0.5\nv 1 0 0\nv 1 1 0\n"
         "vt 0.5 0.5 0\nvn 0 0 1\nvp 0.1 0.2\nl 1 2\ns 1\nf 1 2 3\n",
         {{A, B, C}},
         ""},
        {"CRLF, blank lines, exponents, no final line end",
         "v 0 0 0\r\n\r\n\r\nv 1e-3 0 0\r\nv 1 1 0\r\nf 1 2 3",
         {{A, {0.001f, 0, 0}, C}},
         ""},
        {"fewer than three indices give no triangle", SQUARE + "f 1 2\nf 1 2 3\n", {{A, B, C}}, ""},
        {"an index of a vertex read after other polygons",
         SQUARE + "f 1 2 3\nv 2 2 2\nf 5 1 2\n",
         {{A, B, C}, {{2, 2, 2}, A, B}},
         ""},
    };
    for (const Case& c : cases)
    {
        host.ClearRecords();
        ExchangeMap map = Import(c.text);
        EXPECT_EQ(Triangles(map), c.triangles) << c.what;
        ASSERT_EQ(map.faces.size(), c.triangles.size()) << c.what;
        // Every triangle is a separate brush whose first face has the brush's own index, with
        // faceCount, group and entity at -1.
        for (size_t i = 0; i < map.brushes.size(); ++i)
        {
            EXPECT_EQ(map.brushes[i].firstFace, static_cast<int32_t>(i)) << c.what;
            EXPECT_EQ(map.brushes[i].faceCount, -1) << c.what;
            EXPECT_EQ(map.brushes[i].group, -1) << c.what;
            EXPECT_EQ(map.brushes[i].entity, -1) << c.what;
            EXPECT_STREQ(map.faces[i].texture.texture, "aaatrigger") << c.what;
            EXPECT_EQ(map.faces[i].pointCount, 3) << c.what;
        }
        // None of these files prints anything.
        EXPECT_EQ(host.AllPrints(), c.printed) << c.what;
    }
}

// The faces hold zero texture coordinates and zero texture fields until the load ends, which frees the
// points and coordinates; only faces and brushes are handed out.
TEST_F(TessikTest, FacesUntilTheLoadEnds)
{
    dir.write("in.obj", SQUARE + "f 1 2 3 4\n");
    ASSERT_TRUE(table->SI_Load(dir.file("in.obj").c_str()));
    // During a load, types other than faces hand out nothing.
    for (int32_t type : {1, 3, 4, 5, 6})
    {
        table->SI_SetDataType(type);
        DataBlock block{};
        table->SI_GetData(&block);
        EXPECT_EQ(block.data, nullptr) << type;
        EXPECT_EQ(block.bytes, 0u) << type;
    }
    table->SI_SetDataType(EXCHANGE_FACES);
    DataBlock block{};
    table->SI_GetData(&block);
    // The square's quad was split into two faces.
    ASSERT_EQ(block.bytes, 2 * sizeof(ExchangeFace));
    const auto* faces = static_cast<const ExchangeFace*>(block.data);
    ExchangeFace zero{};
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(faces[i].texCoords, nullptr);
        for (int p = 0; p < 3; ++p)
            EXPECT_TRUE(faces[i].texCoords[p][0] == 0 && faces[i].texCoords[p][1] == 0);
        // Compares the bytes from lightmapScale over the block's size less the name, so all the
        // fields after the name must be zero.
        EXPECT_EQ(memcmp(&faces[i].texture.lightmapScale, &zero.texture.lightmapScale,
                         sizeof(ExchangeTextureBlock) - sizeof(zero.texture.texture)),
                  0);
        EXPECT_EQ(faces[i].normal, Vector());
    }
    table->SI_ReleaseData(&block);
    table->SI_EndLoad();
    EXPECT_EQ(faces[0].points, nullptr);
    EXPECT_EQ(faces[0].texCoords, nullptr);
}

TEST_F(TessikTest, ProgressOfBothPhases)
{
    // The triangle phase gets a total of 3 from three polygons, though the quad makes four
    // triangles in all: the total counts polygons.
    Import(SQUARE + "f 1 2 3\nf 1 3 4\nf 1 2 3 4\n");
    EXPECT_EQ(host.progress.begins, 2);
    EXPECT_EQ(host.progress.ends, 2);
    EXPECT_EQ(host.progress.caption, "Строю треугольники");
    EXPECT_EQ(host.progress.total, 3);
}

TEST_F(TessikTest, EmptyOrMissingFileDoesNotLoad)
{
    // Empty, blank-only, or made only of unknown words: no triangle comes out and the load reports
    // failure.
    for (const char* text : {"", "\n\r\n  \t\n", "// only a comment\n"})
    {
        bool loaded = true;
        Import(text, &loaded);
        EXPECT_FALSE(loaded) << text;
    }
    ExchangeMap map;
    EXPECT_FALSE(ImportThroughTable(table, dir.file("none.obj").c_str(), nullptr, &map));
}

// A model read in part is no model: the load fails with the line (counted from 0) and hands nothing out.
TEST_F(TessikTest, DamagedFilesFailWithTheirLine)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* printed;
    };
    const Case cases[] = {
        {"IndexBeyondTheVertices", SQUARE + "f 1 2 3\nf 1 2 9\n",
         "ObjImport(): строка 5: многоугольник ссылается на несуществующую вершину 9\n"},
        {"NegativeIndexBeforeTheFirst", SQUARE + "f 1 2 -5\n",
         "ObjImport(): строка 4: многоугольник ссылается на несуществующую вершину -5\n"},
        {"IndexOfAVertexReadLater", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 1 1 0\n",
         "ObjImport(): строка 2: многоугольник ссылается на несуществующую вершину 3\n"},
        {"CoordinateNoNumber", SQUARE + "v 1 x 0\nf 1 2 3\n",
         "ObjImport(): строка 4: координата вершины не число: x\n"},
        {"VertexCutShort", SQUARE + "v 1 2\nf 1 2 3\n",
         "ObjImport(): строка 5: координата вершины не число: f\n"},
        {"FileEndsInsideAVertex", SQUARE + "v 1 2", "ObjImport(): строка 4: файл кончился посреди вершины\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.text, c.printed);
    }
}

TEST_F(TessikTest, ANewLoadStartsFromFreshArrays)
{
    Import(SQUARE + "f 1 2 3 4\n");
    // Had the first load's arrays survived, its two triangles would come before the second load's
    // one.
    ExchangeMap map = Import(SQUARE + "f 4 3 2\n");
    EXPECT_EQ(Triangles(map), std::vector<Triangle>({{D, C, B}}));
}
