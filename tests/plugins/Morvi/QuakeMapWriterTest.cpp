/*
 * Checks the Morvi plug-in's .map writer. Tests build an ExchangeMap with AddEntity and AddBox,
 * run the fixture's Export and compare the text, from a full golden file down to the rotation
 * field of a single face. A last test reads the exported file back with the same plug-in and
 * compares bounds, owners and texture axes with the map that was written.
 */
#include "tests/plugins/Morvi/MorviFixture.h"

#include <algorithm>
#include <cmath>

namespace
{
// The bounds of a brush's faces from their points (polygons) or plane points.
void Bounds(const ExchangeMap& map, const ExchangeBrush& brush, Vector* mins, Vector* maxs)
{
    *mins = Vector(1e9f, 1e9f, 1e9f);
    *maxs = Vector(-1e9f, -1e9f, -1e9f);
    // A brush with no faces leaves the starting values of plus and minus 1e9.
    for (int32_t f = brush.firstFace; f < brush.firstFace + brush.faceCount; ++f)
    {
        const ExchangeFace& face = map.faces[static_cast<size_t>(f)];
        // Faces with a polygon use its points; faces without points use their three plane points
        // instead.
        int32_t count = face.points ? face.pointCount : 3;
        for (int32_t p = 0; p < count; ++p)
        {
            const Vector& v = face.points ? face.points[p] : face.planePoints[p];
            for (int i = 0; i < 3; ++i)
            {
                (*mins)[i] = std::min((*mins)[i], v[i]);
                (*maxs)[i] = std::max((*maxs)[i], v[i]);
            }
        }
    }
}
} // namespace

TEST_F(MorviTest, GoldenExport)
{
    ExchangeMap map;
    // Keys are written in insertion order, but the empty sounds value is not written.
    int32_t world = map.AddEntity({{"classname", "worldspawn"},
                                   {"wad", "quake.wad"},
                                   {"message", "Тест"},
                                   {"sounds", ""},
                                   {"worldtype", "2"}});
    // The door's classname is added second but written first.
    int32_t door = map.AddEntity({{"angle", "-1"}, {"classname", "func_door"}});
    map.AddBox({0, 0, 0}, {64, 32, 16}, "ground1_6", -1);
    map.AddBox({-8, -8, -8}, {8, 8, 8}, "+0button", door);
    map.AddBox({100, 100, 100}, {101, 101, 101}, "lost", world); // only brushes of no entity are the world's
    // Top face of the first box: shifts 12.5 and -4 and U scale 0.25 are written as they are.
    map.faces[0].texture.uShift = 12.5f;
    map.faces[0].texture.vShift = -4;
    map.faces[0].texture.uScale = 0.25f;
    map.faces[0].texture.vAxis[0] = 1; // V along +x on the top: rotation 90
    map.faces[0].texture.vAxis[1] = 0;

    // Numbers are written with six decimals, and two spaces follow the texture name. Only the
    // worldspawn brush gets a "// Brush" line. The third box, tied to the worldspawn entity by
    // index, appears nowhere.
    EXPECT_EQ(
        Export(map),
        "{\n"
        "\"classname\" \"worldspawn\"\n"
        "\"wad\" \"quake.wad\"\n"
        "\"message\" \"Тест\"\n"
        "\"worldtype\" \"2\"\n"
        "// Brush 1\n"
        "{\n"
        "( 0.000000 0.000000 16.000000 ) ( 0.000000 32.000000 16.000000 ) ( 64.000000 32.000000 16.000000 ) "
        "ground1_6  12.500000 -4.000000 90.000000 0.250000 1.000000\n"
        "( 0.000000 0.000000 0.000000 ) ( 64.000000 0.000000 0.000000 ) ( 64.000000 32.000000 0.000000 ) "
        "ground1_6  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( 0.000000 0.000000 0.000000 ) ( 0.000000 32.000000 0.000000 ) ( 0.000000 32.000000 16.000000 ) "
        "ground1_6  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( 64.000000 0.000000 0.000000 ) ( 64.000000 0.000000 16.000000 ) ( 64.000000 32.000000 16.000000 ) "
        "ground1_6  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( 0.000000 0.000000 0.000000 ) ( 0.000000 0.000000 16.000000 ) ( 64.000000 0.000000 16.000000 ) "
        "ground1_6  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( 0.000000 32.000000 0.000000 ) ( 64.000000 32.000000 0.000000 ) ( 64.000000 32.000000 16.000000 ) "
        "ground1_6  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "}\n"
        "}\n"
        "{\n"
        "\"classname\" \"func_door\"\n"
        "\"angle\" \"-1\"\n"
        "{\n"
        "( -8.000000 -8.000000 8.000000 ) ( -8.000000 8.000000 8.000000 ) ( 8.000000 8.000000 8.000000 ) "
        "+0button  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( -8.000000 -8.000000 -8.000000 ) ( 8.000000 -8.000000 -8.000000 ) ( 8.000000 8.000000 -8.000000 ) "
        "+0button  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( -8.000000 -8.000000 -8.000000 ) ( -8.000000 8.000000 -8.000000 ) ( -8.000000 8.000000 8.000000 ) "
        "+0button  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( 8.000000 -8.000000 -8.000000 ) ( 8.000000 -8.000000 8.000000 ) ( 8.000000 8.000000 8.000000 ) "
        "+0button  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( -8.000000 -8.000000 -8.000000 ) ( -8.000000 -8.000000 8.000000 ) ( 8.000000 -8.000000 8.000000 ) "
        "+0button  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "( -8.000000 8.000000 -8.000000 ) ( 8.000000 8.000000 -8.000000 ) ( 8.000000 8.000000 8.000000 ) "
        "+0button  0.000000 0.000000 0.000000 1.000000 1.000000\n"
        "}\n"
        "}\n");
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

TEST_F(MorviTest, NoWorldspawnWritesTheClassnameLineOnly)
{
    ExchangeMap map;
    map.AddEntity({{"classname", "light"}});
    // When the map has no worldspawn, a block holding only that classname is written first, before
    // the light.
    EXPECT_EQ(Export(map), "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n}\n");
}

// The rotation written comes from the V axis: on a floor (0, -1, 0) is 0 and (1, 0, 0) is 90; on a wall
// the angle is taken in the wall's own axes, so its table axes write 0 too.
TEST_F(MorviTest, RotationFromTheVAxis)
{
    struct Case
    {
        int face; // of the box: 0 top, 2 west wall, 4 south wall
        Vector v;
        const char* rotation;
    };
    const Case cases[] = {
        {0, {0, -1, 0}, " 0.000000 1.000000 1.000000\n"},  {0, {1, 0, 0}, " 90.000000 1.000000 1.000000\n"},
        {0, {0, 1, 0}, " 180.000000 1.000000 1.000000\n"}, {0, {-1, 0, 0}, " 270.000000 1.000000 1.000000\n"},
        {2, {0, 0, -1}, " 0.000000 1.000000 1.000000\n"},  {2, {0, 1, 0}, " 90.000000 1.000000 1.000000\n"},
        {4, {0, 0, -1}, " 0.000000 1.000000 1.000000\n"},
    };
    for (const Case& c : cases)
    {
        ExchangeMap map;
        map.AddBox({0, 0, 0}, {64, 64, 64}, "A", -1);
        // One face of a 64-unit box, with its V axis changed, becomes the whole brush.
        ExchangeFace face = map.faces[static_cast<size_t>(c.face)];
        face.texture.vAxis[0] = c.v.x;
        face.texture.vAxis[1] = c.v.y;
        face.texture.vAxis[2] = c.v.z;
        map.faces = {face};
        map.brushes[0].faceCount = 1;
        std::string text = Export(map);
        size_t line = text.find("A  ");
        ASSERT_NE(line, std::string::npos);
        std::string tail = text.substr(line + 3);
        // After "A  " the tail reads "0.000000 0.000000 90.000000 ...". The first space ends the U
        // shift and the next ends the V shift. The tail taken from that second space starts with
        // the space before the rotation.
        tail = tail.substr(tail.find(' ', tail.find(' ') + 1)); // past the two shifts
        EXPECT_EQ(tail.substr(0, tail.find('\n') + 1), c.rotation)
            << c.face << " " << c.v.x << c.v.y << c.v.z;
    }
}

TEST_F(MorviTest, FacesWithFewerThanThreePointsAreLeftOutWithALine)
{
    ExchangeMap map;
    map.AddBox({0, 0, 0}, {64, 64, 64}, "A", -1);
    // Face 1 keeps only two points, so five faces with three plane points each give 15 opening
    // parentheses.
    map.faces[1].pointCount = 2;
    std::string text = Export(map);
    EXPECT_EQ(std::count(text.begin(), text.end(), '('), 5 * 3);
    EXPECT_EQ(host.AllPrints(), "QuakeMapWriteFace(): грань с 2 точками пропущена\n");
}

// What the serializer adapter would do for an export and a new import, one level below it: the brushes
// keep their bounds and the axis-aligned faces their texture axes.
TEST_F(MorviTest, ExportedMapImportsWithItsBoundsAndAxes)
{
    ExchangeMap map;
    map.AddEntity({{"classname", "worldspawn"}});
    int32_t wall = map.AddEntity({{"classname", "func_wall"}});
    map.AddBox({-64, -32, 0}, {64, 32, 128}, "A", -1);
    map.AddBox({200, 0, -16}, {264, 16, 0}, "B", -1);
    map.AddBox({0, 0, 0}, {8, 8, 8}, "C", wall);
    Export(map);

    ExchangeMap back;
    // Reads back out.map, the file the export above left in the test folder.
    ASSERT_TRUE(ImportThroughTable(table, dir.file("out.map").c_str(), nullptr, &back));
    ASSERT_EQ(back.brushes.size(), map.brushes.size());
    ASSERT_EQ(back.faces.size(), map.faces.size());
    for (size_t b = 0; b < map.brushes.size(); ++b)
    {
        Vector mins, maxs, backMins, backMaxs;
        Bounds(map, map.brushes[b], &mins, &maxs);
        Bounds(back, back.brushes[b], &backMins, &backMaxs);
        // Bounds match exactly because the written plane points are corners of each box, as the
        // golden text shows, so three of them per face still span the box.
        EXPECT_EQ(mins, backMins) << b;
        EXPECT_EQ(maxs, backMaxs) << b;
    }
    // Only the func_wall box has an owner, which is entity 1 in the list.
    EXPECT_EQ(back.brushes[2].entity, 1);
    for (size_t f = 0; f < map.faces.size(); ++f)
        for (int i = 0; i < 3; ++i)
        {
            // Axes are compared within 1e-4 because they pass through six-decimal text on the way
            // out and back.
            EXPECT_NEAR(back.faces[f].texture.uAxis[i], map.faces[f].texture.uAxis[i], 1e-4) << f << " " << i;
            EXPECT_NEAR(back.faces[f].texture.vAxis[i], map.faces[f].texture.vAxis[i], 1e-4) << f << " " << i;
        }
}
