/*
 * Exercises the Kelbor plug-in's reading of VMF text. Small helpers build side, solid and world
 * blocks as strings, and the fixture's Import runs each string through the plug-in with counts and
 * host records reset first. The tests then check the brush and face records handed back, and the
 * lines the host was asked to print. Brush checks rely on brushes coming in order with contiguous
 * face ranges. Face checks cover plane points, texture block fields and which values survive a
 * partial match. Damaged files must give a false load result, exactly one printed line and no
 * records at all.
 */
#include "plugins/plugin_api/ExchangeRecords.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/ExchangeMap.h"
#include "tests/support/MapPluginTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// A side as editors write it, with the plane given by its first point's x.
std::string Side(float x, const std::string& material = "DEV/GRID_A", const std::string& extra = "")
{
    // All three plane points share x, so each side lies in the plane at that x. std::to_string
    // writes the float with six decimals, so 0 becomes 0.000000. The extra text goes in just
    // before the side's closing brace, which is how a dispinfo sub-block ends up inside a side.
    return "side\n{\n\"id\" \"1\"\n\"plane\" \"(" + std::to_string(x) + " 0 0) (" + std::to_string(x) +
           " 64 0) (" + std::to_string(x) + " 64 64)\"\n\"material\" \"" + material +
           "\"\n\"uaxis\" \"[0 1 0 0] 0.25\"\n\"vaxis\" \"[0 0 -1 0] 0.25\"\n\"rotation\" \"0\"\n"
           "\"lightmapscale\" \"16\"\n\"smoothing_groups\" \"0\"\n" +
           extra + "}\n";
}

// Sides sit at x, x+1, x+2 and so on, so no two sides of one solid share a plane. Every solid
// carries id 2, and the two-solid cases still give two brushes, so repeated ids do not merge
// solids.
std::string Solid(float x, int sides = 6)
{
    std::string text = "solid\n{\n\"id\" \"2\"\n";
    for (int i = 0; i < sides; ++i)
        text += Side(x + i);
    // An editor sub-block follows the sides, so every solid also makes the reader step over a
    // nested block that yields no face.
    return text + "editor\n{\n\"color\" \"0 180 0\"\n\"visgroupshown\" \"1\"\n}\n}\n";
}

std::string World(const std::string& solids)
{
    // Wraps the solids in a worldspawn block with the usual keys. An empty argument gives a world
    // with no brush.
    return "world\n{\n\"id\" \"1\"\n\"mapversion\" \"1\"\n\"classname\" \"worldspawn\"\n\"skyname\" "
           "\"sky_day01_01\"\n" +
           solids + "}\n";
}

// A dispinfo block with three nested sub-blocks. It is placed inside a side to check that deeper
// blocks are stepped over and do not end the side early.
const char* const DISPLACEMENT = "dispinfo\n{\n\"power\" \"2\"\n\"startposition\" \"[0 0 0]\"\n"
                                 "normals\n{\n\"row0\" \"0 0 1 0 0 1 0 0 1 0 0 1 0 0 1\"\n}\n"
                                 "distances\n{\n\"row0\" \"0 1.5 -2 0 0\"\n}\n"
                                 "allowed_verts\n{\n\"10\" \"-1 -1 -1 -1 -1 -1 -1 -1 -1 -1\"\n}\n}\n";

// Fixture for the Kelbor plug-in and .vmf files. Its Import hides the base class's out-parameters
// and keeps the last result in map and counts for the assertions.
class KelborImport : public MapPluginTest
{
protected:
    KelborImport() : MapPluginTest("Kelbor", ".vmf") {}

    // Imports the text into map and counts, with the host's records of earlier imports cleared.
    bool Import(const std::string& text)
    {
        // Counts and host records are reset first, so a case inside a loop never sees numbers or
        // prints left over from the previous case.
        counts = ImportedCounts();
        host.ClearRecords();
        bool loaded = false;
        map = MapPluginTest::Import(text, &loaded, &counts);
        return loaded;
    }

    // Records of the most recent Import, replaced on every call.
    ExchangeMap map;
    ImportedCounts counts;
};

// How many faces and brushes each file gives, and how many lines it prints; every brush is a world brush
// and its faces follow the previous brush's.
TEST_F(KelborImport, FilesGiveFacesAndBrushesOfTheirSolids)
{
    // Blocks a saved file holds besides the world and its entities. None of them may add a brush.
    const std::string versionInfo =
        "versioninfo\n{\n\"editorversion\" \"400\"\n\"formatversion\" \"100\"\n}\n"
        "visgroups\n{\nvisgroup\n{\n\"name\" \"Walls\"\n\"visgroupid\" \"5\"\n}\n}\n"
        "viewsettings\n{\n\"bSnapToGrid\" \"1\"\n\"nGridSpacing\" \"64\"\n}\n";
    const std::string tail = "cameras\n{\n\"activecamera\" \"0\"\ncamera\n{\n\"position\" \"[0 0 0]\"\n}\n}\n"
                             "cordon\n{\n\"mins\" \"(-1024 -1024 -1024)\"\n\"active\" \"0\"\n}\n";
    const std::string pointEntity =
        "entity\n{\n\"id\" \"9\"\n\"classname\" \"info_player_start\"\n\"origin\" "
        "\"0 0 64\"\neditor\n{\n\"logicalpos\" \"[0 0]\"\n}\n}\n";
    // The OnSpawn value holds "//" inside quotes, which must be read as part of the value and not
    // as the start of a comment.
    const std::string connections =
        "entity\n{\n\"classname\" \"logic_relay\"\nconnections\n{\n\"OnTrigger\" "
        "\"door,Open,,0,-1\"\n\"OnSpawn\" \"a // not a comment,Use,,0,-1\"\n}\n}\n";
    std::string crlf = World(Solid(0) + Solid(100));
    // Each '\n' becomes "\r\n". The next search starts at at + 2, just past the '\n' that now sits
    // at at + 1; starting at at would find the same line feed again forever.
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.replace(at, 1, "\r\n");
    std::string tabs = World(Solid(0));
    // Two tabs go before each "id" key. After the insert the key's quote sits at at + 2, so
    // searching from at + 3 moves past it instead of finding it again.
    for (size_t at = tabs.find("\"id\""); at != std::string::npos; at = tabs.find("\"id\"", at + 3))
        tabs.insert(at, "\t\t");

    struct Case
    {
        const char* name;
        std::string text;
        size_t faces;
        size_t brushes;
        size_t prints;
    };
    // Expected faces, brushes and printed lines for each text. There are six faces per solid,
    // except the displacement case, whose one solid has two sides. A solid inside an entity or
    // inside a hidden block still counts as a brush. An empty world block adds nothing, and an
    // empty text loads with nothing.
    const Case cases[] = {
        {"two solids", World(Solid(0) + Solid(100)), 12, 2, 0},
        {"every block of a saved map", versionInfo + World(Solid(0)) + pointEntity + tail, 6, 1, 0},
        {"solid in an entity", World("") + "entity\n{\n\"classname\" \"func_detail\"\n" + Solid(0) + "}\n", 6,
         1, 0},
        {"solid in a hidden block", World("hidden\n{\n" + Solid(0) + "}\n" + Solid(100)), 12, 2, 0},
        {"side with a displacement", World("solid\n{\n" + Side(0, "x", DISPLACEMENT) + Side(1) + "}\n"), 2, 1,
         0},
        {"empty block", "world\n{\n}\n" + World(Solid(0)), 6, 1, 0},
        {"connections, comments in quotes", World(Solid(0)) + connections + World(Solid(50)), 12, 2, 0},
        {"CRLF", crlf, 12, 2, 0},
        {"tabs", tabs, 6, 1, 0},
        {"quoted braces in keys and values",
         World(Solid(0)) + "entity\n{\n\"{iid()}x\" \"1\"\n\"}y\" \"2\"\n\"target\" \"{t}\"\n}\n" +
             World(Solid(100)),
         12, 2, 0},
        {"no blocks at all", "", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // ASSERT stops the test at the first failing case, so later checks never read a map from a
        // failed load.
        ASSERT_TRUE(Import(c.text)) << c.name;
        EXPECT_EQ(map.faces.size(), c.faces) << c.name;
        ASSERT_EQ(map.brushes.size(), c.brushes) << c.name;
        // Brushes must follow each other in the face list: each firstFace equals the sum of the
        // earlier faceCounts, for example 0 then 6 for two six-sided solids. Group and entity stay
        // -1 for every brush, even one read from a func_detail entity.
        int32_t next = 0;
        for (const ExchangeBrush& brush : map.brushes)
        {
            EXPECT_EQ(brush.firstFace, next) << c.name;
            EXPECT_EQ(brush.group, -1) << c.name;
            EXPECT_EQ(brush.entity, -1) << c.name;
            next += brush.faceCount;
        }
        // No entity data is handed out in any case, point entities and func_detail included.
        EXPECT_EQ(counts.bytes[EXCHANGE_ENTITIES], 0u) << c.name;
        EXPECT_EQ(host.prints.size(), c.prints) << c.name << ": " << host.AllPrints();
    }
}

TEST_F(KelborImport, SideKeysSetThePlaneFace)
{
    // "1e2" checks exponent notation, and "UAXIS" checks that key names match whatever their case.
    // Axis text is "[x y z shift] scale".
    const std::string side =
        "side\n{\n\"plane\" \"(-16.5 0 1e2) (32 -64.25 0) (0 0 -8)\"\n"
        "\"material\" \"brick/wall_01a\"\n\"UAXIS\" \"[1 0 0 0] 0.25\"\n"
        "\"vaxis\" \"[0 -1 0 12.5] 2\"\n\"rotation\" \"15\"\n\"lightmapscale\" \"16\"\n}\n";
    ASSERT_TRUE(Import(World("solid\n{\n" + side + "}\n")));
    ASSERT_EQ(map.faces.size(), 1u);
    const ExchangeFace& face = map.faces[0];
    // The face is given by its three plane points alone. It has no polygon points, and its normal
    // and distance are left zero rather than computed from the plane.
    EXPECT_EQ(face.pointCount, 0);
    EXPECT_EQ(face.points, nullptr);
    EXPECT_EQ(face.planePoints[0], Vector(-16.5f, 0, 100));
    EXPECT_EQ(face.planePoints[1], Vector(32, -64.25f, 0));
    EXPECT_EQ(face.planePoints[2], Vector(0, 0, -8));
    EXPECT_EQ(face.normal, Vector());
    EXPECT_EQ(face.distance, 0.0f);
    const ExchangeTextureBlock& t = face.texture;
    EXPECT_STREQ(t.texture, "brick/wall_01a");
    // The uaxis text "[1 0 0 0] 0.25" splits into axis (1, 0, 0), shift 0 and scale 0.25. The
    // vaxis text gives shift 12.5 and scale 2 the same way.
    EXPECT_EQ(Vector(t.uAxis[0], t.uAxis[1], t.uAxis[2]), Vector(1, 0, 0));
    EXPECT_EQ(t.uShift, 0.0f);
    EXPECT_EQ(t.uScale, 0.25f);
    EXPECT_EQ(Vector(t.vAxis[0], t.vAxis[1], t.vAxis[2]), Vector(0, -1, 0));
    EXPECT_EQ(t.vShift, 12.5f);
    EXPECT_EQ(t.vScale, 2.0f);
    EXPECT_EQ(t.rotation, 15.0f);
    EXPECT_EQ(t.lightmapScale, 16);
}

TEST_F(KelborImport, ValuesReadAsFarAsTheyMatch)
{
    struct Case
    {
        const char* pairs;
        float uAxisY, uShift, uScale, rotation;
        int32_t lightmapScale;
        const char* texture;
    };
    // Fields a case does not set expect 0 and an empty texture, which is what a side keeps when a
    // key is missing or unread. In the first case, the first uaxis sets y 1, shift 4 and scale
    // 0.5. The second uaxis sets y to 2 and then ends, so shift and scale stay 4 and 0.5. In the
    // third case, "32.5" gives the integer 32, and only the material's first word is kept.
    const Case cases[] = {
        // A later pair overrides an earlier one; a value that stops matching keeps what it reached.
        {"\"uaxis\" \"[0 1 0 4] 0.5\"\n\"uaxis\" \"[0 2 0\"", 2, 4, 0.5f, 0, 0, ""},
        {"\"rotation\" \"x\"\n\"lightmapscale\" \"\"", 0, 0, 0, 0, 0, ""},
        {"\"material\" \"TOOLS/TOOLSNODRAW extra words\"\n\"lightmapscale\" \"32.5\"", 0, 0, 0, 0, 32,
         "TOOLS/TOOLSNODRAW"},
        {"\"rotation\" \"-90.5\"", 0, 0, 0, -90.5f, 0, ""},
    };
    for (const Case& c : cases)
    {
        // Each case builds one side that holds only the pairs under test.
        ASSERT_TRUE(Import(World(std::string("solid\n{\nside\n{\n") + c.pairs + "\n}\n}\n"))) << c.pairs;
        ASSERT_EQ(map.faces.size(), 1u) << c.pairs;
        const ExchangeTextureBlock& t = map.faces[0].texture;
        EXPECT_EQ(t.uAxis[1], c.uAxisY) << c.pairs;
        EXPECT_EQ(t.uShift, c.uShift) << c.pairs;
        EXPECT_EQ(t.uScale, c.uScale) << c.pairs;
        EXPECT_EQ(t.rotation, c.rotation) << c.pairs;
        EXPECT_EQ(t.lightmapScale, c.lightmapScale) << c.pairs;
        EXPECT_STREQ(t.texture, c.texture) << c.pairs;
    }
}

TEST_F(KelborImport, PairAfterASubBlockStaysAPairOfItsBlock)
{
    // The material and lightmapscale pairs come after the dispinfo block closes. They must still
    // set the first face, and the second side must still follow as a face of the same brush.
    const std::string side = "side\n{\n\"plane\" \"(0 0 0) (0 1 0) (1 0 0)\"\n" + std::string(DISPLACEMENT) +
                             "\"material\" \"after/the_block\"\n\"lightmapscale\" \"8\"\n}\n";
    ASSERT_TRUE(Import(World("solid\n{\n" + side + Side(1) + "}\n")));
    ASSERT_EQ(map.faces.size(), 2u);
    EXPECT_STREQ(map.faces[0].texture.texture, "after/the_block");
    EXPECT_EQ(map.faces[0].texture.lightmapScale, 8);
    EXPECT_EQ(map.brushes.size(), 1u);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

// A file read in part is no map: a syntax error, the end of the file inside a block, nesting too deep or a
// side without its plane fails the load with one line naming the line (counted from 0), and nothing is
// handed out.
TEST_F(KelborImport, DamagedFilesFailWithTheirLine)
{
    const std::string world = World(Solid(0));
    // The number of line feeds in the world text, which is also the 0-based line where any text
    // appended after it begins.
    const int worldLines = static_cast<int>(std::count(world.begin(), world.end(), '\n'));
    const std::string two = World(Solid(0) + Solid(100));
    // Dropping the last 300 characters leaves the text ending inside the second solid. The
    // expected line is the number of line feeds in what remains.
    const std::string cut = two.substr(0, two.size() - 300);
    std::string deep = world;
    // Far more than 256 levels. The blocks open at top level after the world, so the 257th "b {"
    // sits on line worldLines + 256, which is where the load must stop.
    for (int i = 0; i < 100000; ++i)
        deep += "b {\n";
    struct Case
    {
        const char* name;
        std::string text;
        std::string printed;
    };
    // NameWithoutABlock puts two empty lines and a name after the world, so the key found where a
    // brace belongs is on worldLines + 3. CutAfterAName reports the name's own line, not the line
    // after its line feed. SideWithoutItsPlane gives only eight numbers, and it is reported on the
    // side's closing brace, the line after the plane pair.
    const Case cases[] = {
        {"NameWithoutABlock", world + "\n\nentity\n\"classname\"\n",
         "Синтаксическая ошибка в строке " + std::to_string(worldLines + 3) + " - ожидалось { получено: c"},
        {"CutInsideASolid", cut,
         "Синтаксическая ошибка в строке " +
             std::to_string(static_cast<int>(std::count(cut.begin(), cut.end(), '\n'))) +
             " - файл кончился внутри блока "},
        {"CutAfterAName", world + "entity\n",
         "Синтаксическая ошибка в строке " + std::to_string(worldLines) +
             " - файл кончился внутри блока entity"},
        {"NestingPast256", deep,
         "Синтаксическая ошибка в строке " + std::to_string(worldLines + 256) +
             " - блоки вложены глубже 256 уровней"},
        {"SideWithoutItsPlane", World("solid\n{\nside\n{\n\"plane\" \"(0 0 0) (0 64 0) (0 64\"\n}\n}\n"),
         "Синтаксическая ошибка в строке 11 - неверная плоскость стороны: (0 0 0) (0 64 0) (0 64"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Import(c.text));
        ASSERT_EQ(host.prints.size(), 1u) << host.AllPrints();
        // Only the start of the printed line is compared, so anything the plug-in adds after it
        // goes unchecked, such as the block name after a cut inside a solid.
        EXPECT_EQ(host.prints[0].substr(0, c.printed.size()), c.printed);
        EXPECT_TRUE(map.faces.empty());
        EXPECT_TRUE(map.brushes.empty());
    }
}

TEST_F(KelborImport, NestingUpTo256Reads)
{
    std::string allowed = "world\n{\n";
    // The world block is level 1 and the 255 nested b blocks bring the deepest one to 256, the
    // most the reader accepts.
    for (int i = 1; i < 256; ++i)
        allowed += "b\n{\n";
    allowed += "\"k\" \"v\"\n";
    for (int i = 1; i < 256; ++i)
        allowed += "}\n";
    // A second world follows the deep block, so its single brush shows that reading went on past
    // the deep block.
    ASSERT_TRUE(Import(allowed + "}\n" + World(Solid(0))));
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
    EXPECT_EQ(map.brushes.size(), 1u);
}

TEST_F(KelborImport, ProgressCountsTheFileAndSecondLoadStartsAfresh)
{
    const std::string text = World(Solid(0)) + World(Solid(100));
    dir.write("map.vmf", text);
    // The load is started through the table directly, so this test sees the host's progress
    // records first-hand.
    ASSERT_TRUE(table->SI_Load(dir.file("map.vmf").c_str()));
    EXPECT_EQ(host.progress.caption, "Разбираю файл...");
    // The progress total is the file size in bytes.
    EXPECT_EQ(host.progress.total, static_cast<int32_t>(text.size()));
    ASSERT_FALSE(host.progress.steps.empty());
    // The last step is negative, and its magnitude reaches at least the size minus one, so it
    // stands for a position at or near the end of the file.
    EXPECT_LT(host.progress.steps.back(), 0);
    EXPECT_GE(-host.progress.steps.back(), static_cast<int32_t>(text.size()) - 1);
    EXPECT_EQ(host.progress.ends, 1);

    // No SI_EndLoad came: the next load says so and still works.
    ASSERT_TRUE(Import(World(Solid(0))));
    ASSERT_FALSE(host.prints.empty());
    EXPECT_EQ(host.prints[0], "Запушена новая загрузка до окончания старой!");
    EXPECT_EQ(map.brushes.size(), 1u);
    // A path that does not exist makes SI_Load return false.
    EXPECT_FALSE(table->SI_Load(dir.file("missing.vmf").c_str()));
}
} // namespace
