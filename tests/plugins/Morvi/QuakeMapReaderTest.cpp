/*
 * Checks how the Morvi plug-in reads Quake-family .map text. The fixture's Import turns a text
 * into an ExchangeMap, and the tests look at each face's plane, base texture axes, shifts,
 * rotation and scales, at which entity owns each brush, and at what the host printed. Dialect
 * variants each get a case: Quake 1 special names, Quake 2 surface numbers, Quake 3 patches, brush
 * primitives and Half-Life v220 lines. So do CRLF, tabs and comments. Failures must show the
 * printed line, a false load flag and an empty map.
 */
#include "tests/plugins/Morvi/MorviFixture.h"

#include <cmath>
#include <cstring>

namespace
{
// Expected texture axes: indexes 0 to 2 hold the axis and index 3 holds its shift.
struct Axes
{
    float u[4];
    float v[4];
};

// EXPECT_FLOAT_EQ allows only a few units in the last place, so a value expected to be exactly 0
// fails if it is merely close to 0.
void ExpectAxes(const ExchangeFace& face, const Axes& expected, const char* what)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(face.texture.uAxis[i], expected.u[i]) << what << " U " << i;
        EXPECT_FLOAT_EQ(face.texture.vAxis[i], expected.v[i]) << what << " V " << i;
    }
    EXPECT_FLOAT_EQ(face.texture.uShift, expected.u[3]) << what;
    EXPECT_FLOAT_EQ(face.texture.vShift, expected.v[3]) << what;
}

// sin and cos of 45 degrees as the reader computes them: single precision, pi as 3.1415927.
const float SIN45 = sinf(45.0f / 180.0f * 3.1415927f);
const float COS45 = cosf(45.0f / 180.0f * 3.1415927f);

// Three points at z = 64, which give the upward normal (0, 0, 1) and distance 64 in the cases
// below.
const char FLOOR[] = "( 0 64 64 ) ( 64 0 64 ) ( 0 0 64 )";
} // namespace

// One face per case: the plane from the three points, the base axes of its direction, the rotation
// and the scales.
TEST_F(MorviTest, FaceTable)
{
    struct Case
    {
        const char* what;
        std::string face;
        Vector normal;
        float distance;
        Axes axes;
        float rotation;
        float uScale;
        float vScale;
    };
    // A face line is three points, then texture name, U shift, V shift, rotation, U scale and V
    // scale. The expected axes are the base axes rotated and then divided by the scales. With
    // rotation 270 and scales -2 and 0.5, U (0, -1, 0) / -2 gives (0, 0.5, 0) and V (-1, 0, 0) /
    // 0.5 gives (-2, 0, 0). Scales of 0 count as 1, and Quake 2's three trailing numbers change
    // nothing.
    const Case cases[] = {
        {"floor", std::string(FLOOR) + " A 0 0 0 1 1", {0, 0, 1}, 64, {{1, 0, 0, 0}, {0, -1, 0, 0}}, 0, 1, 1},
        {"scales 0 read as 1",
         std::string(FLOOR) + " A 3 -5 0 0 0",
         {0, 0, 1},
         64,
         {{1, 0, 0, 3}, {0, -1, 0, -5}},
         0,
         1,
         1},
        {"rotation 90 exact",
         std::string(FLOOR) + " A 0 0 90 1 1",
         {0, 0, 1},
         64,
         {{0, 1, 0, 0}, {1, 0, 0, 0}},
         90,
         1,
         1},
        {"rotation 180 exact",
         std::string(FLOOR) + " A 0 0 180 1 1",
         {0, 0, 1},
         64,
         {{-1, 0, 0, 0}, {0, 1, 0, 0}},
         180,
         1,
         1},
        {"rotation 45 by the library",
         std::string(FLOOR) + " A 0 0 45 1 1",
         {0, 0, 1},
         64,
         {{COS45, SIN45, 0, 0}, {SIN45, -COS45, 0, 0}},
         45,
         1,
         1},
        {"rotation 270 with mirrored scales",
         std::string(FLOOR) + " A 0 0 270 -2 0.5",
         {0, 0, 1},
         64,
         {{0, 0.5f, 0, 0}, {-2, 0, 0, 0}},
         270,
         -2,
         0.5f},
        {"tie of west wall and south wall takes the west wall",
         "( 0 0 64 ) ( 0 0 0 ) ( 64 -64 0 ) A 0 0 0 1 1",
         {float(M_SQRT1_2), float(M_SQRT1_2), 0},
         0,
         {{0, 1, 0, 0}, {0, 0, -1, 0}},
         0,
         1,
         1},
        {"45 degree wedge takes the floor",
         "( 64 0 -64 ) ( 0 0 0 ) ( 0 64 0 ) A 0 0 0 1 1",
         {float(M_SQRT1_2), 0, float(M_SQRT1_2)},
         0,
         {{1, 0, 0, 0}, {0, -1, 0, 0}},
         0,
         1,
         1},
        {"no positive direction keeps the floor row",
         "( 0 0 0 ) ( 0 0 0 ) ( 0 0 0 ) A 0 0 0 1 1",
         {0, 0, 0},
         0,
         {{1, 0, 0, 0}, {0, -1, 0, 0}},
         0,
         1,
         1},
        {"north wall",
         "( 0 0 0 ) ( 0 0 64 ) ( 64 0 64 ) A 0 0 0 1 1",
         {0, -1, 0},
         0,
         {{1, 0, 0, 0}, {0, 0, -1, 0}},
         0,
         1,
         1},
        {"Quake 2 surface values ignored",
         std::string(FLOOR) + " A 0 0 0 1 1 8 16 100",
         {0, 0, 1},
         64,
         {{1, 0, 0, 0}, {0, -1, 0, 0}},
         0,
         1,
         1},
    };
    for (const Case& c : cases)
    {
        // The 90, 180 and 270 cases expect exact zeros in the axes. Only the 45 case is matched
        // against single-precision library sine and cosine.
        ExchangeMap map = Import(WorldBrush(c.face + "\n"));
        ASSERT_EQ(map.faces.size(), 1u) << c.what;
        ASSERT_EQ(map.brushes.size(), 1u) << c.what;
        const ExchangeFace& face = map.faces[0];
        EXPECT_EQ(face.pointCount, 0) << c.what;
        // The limit of 1e-6 lets the square-root-of-a-half components of the tie and wedge cases
        // match. In the tie, x and y are equal and the west wall's axes win. In the wedge, x and z
        // are equal and the floor's axes win. A zero normal from three equal points keeps the
        // floor's axes.
        EXPECT_NEAR(face.normal.x, c.normal.x, 1e-6) << c.what;
        EXPECT_NEAR(face.normal.y, c.normal.y, 1e-6) << c.what;
        EXPECT_NEAR(face.normal.z, c.normal.z, 1e-6) << c.what;
        EXPECT_FLOAT_EQ(face.distance, c.distance) << c.what;
        ExpectAxes(face, c.axes, c.what);
        EXPECT_EQ(face.texture.rotation, c.rotation) << c.what;
        EXPECT_EQ(face.texture.uScale, c.uScale) << c.what;
        EXPECT_EQ(face.texture.vScale, c.vScale) << c.what;
        // No Quake face line carries a lightmap scale, so it stays 0.
        EXPECT_EQ(face.texture.lightmapScale, 0) << c.what;
        EXPECT_TRUE(host.prints.empty()) << c.what << ": " << host.AllPrints();
    }
}

TEST_F(MorviTest, PlanePointsInFileOrderAndBrushOwners)
{
    // The first entity is a worldspawn with mapversion 510, which is not the Half-Life value. The
    // second is a func_door with a brush of its own.
    ExchangeMap map =
        Import("{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"510\"\n{\n" + std::string(FLOOR) +
               " A 0 0 0 1 1\n}\n}\n{\n\"classname\" \"func_door\"\n{\n" + FLOOR + " B 0 0 0 1 1\n}\n}\n");
    ASSERT_EQ(map.brushes.size(), 2u);
    // Worldspawn brushes get -1. The door's brush gets 1, its owner's index in the entity list.
    EXPECT_EQ(map.brushes[0].entity, -1);
    EXPECT_EQ(map.brushes[1].entity, 1);
    EXPECT_EQ(map.brushes[1].group, -1);
    ASSERT_EQ(map.entities.size(), 2u);
    EXPECT_STREQ(map.Value(0, "mapversion"), "510"); // an ordinary key
    EXPECT_EQ(map.faces[0].planePoints[0], Vector(0, 64, 64));
    EXPECT_EQ(map.faces[0].planePoints[1], Vector(64, 0, 64));
    EXPECT_EQ(map.faces[0].planePoints[2], Vector(0, 0, 64));
    EXPECT_STREQ(map.faces[1].texture.texture, "B");
    EXPECT_EQ(host.progress.begins, 0); // no progress
}

// A value cut to its record is said, as the Half-Life dialect says it, without that dialect's warning.
TEST_F(MorviTest, LongValuesAreCutAndSaid)
{
    // 300 bytes against a 255-byte limit: 255 are kept and 300 - 255 = 45 are lost, the figures
    // the printed line gives.
    const std::string longValue(300, 'x');
    ExchangeMap map = Import("{\n\"classname\" \"worldspawn\"\n\"message\" \"" + longValue + "\"\n}\n");
    ASSERT_EQ(map.entities.size(), 1u);
    EXPECT_EQ(std::string(map.Value(0, "message")), longValue.substr(0, 255));
    EXPECT_EQ(host.prints,
              std::vector<std::string>{"Импорт: обрезано: сущность 0 (worldspawn), ключ \"message\": "
                                       "300 байт, оставлено 255, потеряно 45\n"});
    // Besides the printed line, one message box with the import caption is shown.
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].caption, "Импорт карты");
}

// A file read in part is no map: the load fails and hands nothing out.
TEST_F(MorviTest, SyntaxErrorsReportTheLineAndFailTheLoad)
{
    // loaded starts true, so the test shows that the import sets it to false.
    bool loaded = true;
    ExchangeMap map = Import("{\n\"classname\" \"worldspawn\"\n{\n" + std::string(FLOOR) +
                                 " A 0 0 0 1 1\n}\n{\n) 0 0 0 ) ( 1 1 1 ) ( 2 2 2 ) A 0 0 0 1 1\n}\n}\n",
                             &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(host.AllPrints(), "LoadMap(): строка 6 ожидалось (, получено )!\n");
    EXPECT_TRUE(host.messageBoxes.empty());
    // The first brush was read without fault, yet nothing is handed out.
    EXPECT_TRUE(map.brushes.empty());
    EXPECT_TRUE(map.entities.empty());
}

// A Half-Life v220 file goes through without a word, its fields shifted: "[" is the X offset (0), the
// U axis gives Y offset, rotation and X scale, the U shift the Y scale; the rest of the face is skipped.
TEST_F(MorviTest, HalfLife220FileReadsSilentlyWithShiftedFields)
{
    // Read by position as a plain Quake line, the first face gives U shift "[" as 0, V shift 7,
    // rotation 90, U scale 0 turned into 1, and V scale 2. Rotation 90 turns the axes to U (0, 1,
    // 0) and V (1, 0, 0), and dividing V by 2 gives (0.5, 0, 0).
    ExchangeMap map =
        Import("{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n{\n" + std::string(FLOOR) +
               " A [ 7 90 0 2 ] [ 0 -1 0 3 ] 0 1 1\n" + FLOOR + " B [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n}\n}\n");
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
    EXPECT_TRUE(host.messageBoxes.empty());
    ASSERT_EQ(map.faces.size(), 2u);
    ASSERT_EQ(map.brushes.size(), 1u);
    EXPECT_EQ(map.brushes[0].faceCount, 2);
    const ExchangeTextureBlock& t = map.faces[0].texture;
    EXPECT_EQ(t.uShift, 0);    // "["
    EXPECT_EQ(t.vShift, 7);    // U axis x
    EXPECT_EQ(t.rotation, 90); // U axis y
    EXPECT_EQ(t.uScale, 1);    // U axis z, 0 read as 1
    EXPECT_EQ(t.vScale, 2);    // U shift
    ExpectAxes(map.faces[0], {{0, 1, 0, 0}, {0.5f, 0, 0, 7}}, "shifted");
    EXPECT_STREQ(map.faces[1].texture.texture, "B");
    EXPECT_EQ(map.faces[1].texture.vScale, 1); // U shift 0 read as scale 1
}

// Files as the Quake editors and games wrote them.
TEST_F(MorviTest, QuakeOneSpecialTexturesTakeTheTableAxes)
{
    // Names that start with *, + or sky are kept exactly as written, and they take their axes from
    // the same direction table as any other texture.
    ExchangeMap map = Import(WorldBrush(std::string(FLOOR) + " *water0 0 0 0 1 1\n" +
                                        "( 0 0 0 ) ( 0 64 0 ) ( 0 64 64 ) sky1 0 0 0 1 1\n" +
                                        "( 0 0 0 ) ( 0 0 64 ) ( 64 0 64 ) +0button 16 8 0 1 1\n"));
    ASSERT_EQ(map.faces.size(), 3u);
    EXPECT_STREQ(map.faces[0].texture.texture, "*water0");
    EXPECT_STREQ(map.faces[1].texture.texture, "sky1");
    EXPECT_STREQ(map.faces[2].texture.texture, "+0button");
    ExpectAxes(map.faces[0], {{1, 0, 0, 0}, {0, -1, 0, 0}}, "floor");
    ExpectAxes(map.faces[1], {{0, 1, 0, 0}, {0, 0, -1, 0}}, "east wall"); // normal (-1, 0, 0)
    // The north wall's shifts 16 and 8 land in index 3 of each axis.
    ExpectAxes(map.faces[2], {{1, 0, 0, 16}, {0, 0, -1, 8}}, "north wall");
}

TEST_F(MorviTest, QuakeTwoSurfaceIntegersSkippedAndFolderNamesKept)
{
    // The second face has shifts 4 and 4 and scales 0.5 and 0.5, so the floor axes become (2, 0,
    // 0) and (0, -2, 0). The three integers after each face add no face.
    ExchangeMap map = Import(WorldBrush(std::string(FLOOR) + " metal/floor_3 0 0 0 1 1 0 0 0\n" + FLOOR +
                                        " e1u1/ggrat4_2 4 4 0 0.5 0.5 8 1 100\n"));
    ASSERT_EQ(map.faces.size(), 2u);
    EXPECT_EQ(map.brushes[0].faceCount, 2);
    EXPECT_STREQ(map.faces[0].texture.texture, "metal/floor_3");
    EXPECT_STREQ(map.faces[1].texture.texture, "e1u1/ggrat4_2");
    ExpectAxes(map.faces[1], {{2, 0, 0, 4}, {0, -2, 0, 4}}, "scaled");
    EXPECT_TRUE(host.prints.empty());
}

TEST_F(MorviTest, QuakeThreePatchIsSkippedAndTheEntityGoesOn)
{
    // The second brush block is a patchDef2, and a message pair and a normal brush follow it. The
    // patch adds neither a brush nor a face.
    ExchangeMap map =
        Import("{\n\"classname\" \"worldspawn\"\n{\n" + std::string(FLOOR) +
               " A 0 0 0 1 1\n}\n"
               "{\npatchDef2\n{\ncommon/caulk\n( 3 3 0 0 0 )\n(\n( ( 0 0 0 0 0 ) ( 0 64 0 0 1 ) "
               "( 0 128 0 0 2 ) )\n( ( 64 0 0 1 0 ) ( 64 64 0 1 1 ) ( 64 128 0 1 2 ) )\n)\n}\n}\n"
               "\"message\" \"after\"\n{\n" +
               FLOOR + " B 0 0 0 1 1\n}\n}\n{\n\"classname\" \"light\"\n}\n");
    // The notice is printed without a line feed.
    EXPECT_EQ(host.AllPrints(), "Skipping patchdef");
    ASSERT_EQ(map.brushes.size(), 2u);
    // firstFace 1 shows that the patch took no face between the two brushes.
    EXPECT_EQ(map.brushes[1].firstFace, 1);
    ASSERT_EQ(map.entities.size(), 2u);
    // The pair after the patch still belongs to worldspawn.
    EXPECT_STREQ(map.Value(0, "message"), "after");
    EXPECT_STREQ(map.Value(1, "classname"), "light");
}

// The end of the file inside a patch fails the load like any end inside an entity: the patch's brace
// count never returns to 0, and nothing past the end is looked at.
TEST_F(MorviTest, PatchCutAtTheEndOfTheFileFailsTheLoad)
{
    struct Case
    {
        const char* tail;
        int line;
    };
    const Case cases[] = {{"{\npatchDef2\n{\ncommon/caulk\n( 3 3 0 0 0 )\n(\n( ( 0 0 0 0 0 )", 11},
                          {"{\npatchDef2\n{\n}\n", 8},
                          {"{\npatchDef2\n", 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tail);
        // The skip notice has no line feed, so in the expected text it runs straight into the load
        // error.
        ExpectRefused("{\n\"classname\" \"worldspawn\"\n{\n" + std::string(FLOOR) + " A 0 0 0 1 1\n}\n" +
                          c.tail,
                      "Skipping patchdefLoadMap(): строка " + std::to_string(c.line) +
                          ": файл кончился посреди сущности\n");
    }
}

TEST_F(MorviTest, BrushPrimitivesStopWithTheLoadMapLine)
{
    bool loaded = true;
    // brushDef opens a brush-primitive block. The reader wants "(" on that line and reports the
    // first letter it found instead.
    ExchangeMap map = Import("{\n\"classname\" \"worldspawn\"\n{\n" + std::string(FLOOR) +
                                 " A 0 0 0 1 1\n}\n{\nbrushDef\n{\n" + FLOOR +
                                 " ( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) ) common/caulk 0 0 0\n}\n}\n}\n",
                             &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(host.AllPrints(), "LoadMap(): строка 6 ожидалось (, получено b!\n");
    EXPECT_TRUE(map.brushes.empty());
    EXPECT_TRUE(map.faces.empty());
    EXPECT_TRUE(map.entities.empty());
}

TEST_F(MorviTest, CrLfTabsAndCommentsReadAsLineFeeds)
{
    // The same brush written twice: once plain, and once with CRLF, tabs, // comment lines and
    // text after a face's fields.
    const std::string plain = "{\n\"classname\" \"worldspawn\"\n{\n" + std::string(FLOOR) +
                              " A 1 2 45 0.5 2\n( 0 0 0 ) ( 0 64 0 ) ( 0 64 64 ) B 0 0 0 1 1\n}\n}\n";
    const std::string written = "// Game: Quake\r\n{\r\n\"classname\"\t\"worldspawn\"\r\n// brush 0\r\n{\r\n"
                                "\t( 0 64 64 )\t( 64 0 64 ) ( 0 0 64 ) A 1 2 45 0.5 2\r\n"
                                "( 0 0 0 ) ( 0 64 0 ) ( 0 64 64 ) B 0 0 0 1 1 ; trailing\r\n}\r\n}\r\n";
    ExchangeMap a = Import(plain);
    ExchangeMap b = Import(written);
    ASSERT_EQ(a.faces.size(), 2u);
    ASSERT_EQ(b.faces.size(), a.faces.size());
    // Faces are compared byte for byte, so every byte of each face record must come out the same
    // from both texts.
    for (size_t i = 0; i < a.faces.size(); ++i)
        EXPECT_EQ(memcmp(&a.faces[i], &b.faces[i], sizeof(ExchangeFace)), 0) << i;
    ASSERT_EQ(b.brushes.size(), 1u);
    EXPECT_EQ(memcmp(&a.brushes[0], &b.brushes[0], sizeof(ExchangeBrush)), 0);
    EXPECT_TRUE(host.prints.empty());
}

TEST_F(MorviTest, MissingFileDoesNotLoad)
{
    ExchangeMap map;
    // A file that does not exist makes the import through the table return false.
    EXPECT_FALSE(ImportThroughTable(table, dir.file("none.map").c_str(), nullptr, &map));
}
