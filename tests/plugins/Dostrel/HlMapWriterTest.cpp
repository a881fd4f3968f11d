/*
 * Tests the Half-Life map writer by building an ExchangeMap in memory, exporting it through the
 * fixture and checking the text it produces. Wads fills the host's list of document wads with
 * categories whose path is the only field set, and WadLine pulls the "wad" key line out of the
 * exported text. The tests cover a whole golden export, face numbers matched exactly against
 * printf's "%f", the wad value built from the categories or from the map's own key, and a missing
 * or misplaced worldspawn. They also cover brush numbering, warnings, skipped faces, failing or
 * cut-short writes, and a round trip through the same table's import. Several tests compare all
 * console output at once through host.AllPrints().
 */
#include "tests/plugins/Dostrel/DostrelFixture.h"

#include "core/common/BoundedCopy.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/SteamWadList.h"
#include "tests/support/TextCount.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

namespace
{
// Texture categories that stand for the document's wads.
class Wads
{
public:
    // Each category lives in the deque, and host.documentWads receives its address. The object
    // must therefore outlive every export that reads the host's list.
    Wads(PluginTestHost& host, const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
        {
            // Value-initialised: everything zero but the texture list; only the path is read.
            qte_textures_category_s& category = m_categories.emplace_back();
            // The copy is bounded by sizeof(category.path), so a long path cannot run past the
            // record's field.
            QTE_BoundedCopy(category.path, sizeof(category.path), path.c_str());
            host.documentWads.push_back(&category);
        }
    }

private:
    // A deque keeps element addresses stable across emplace_back, unlike a vector, so the pointers
    // already pushed into the host stay valid as more paths are added.
    std::deque<qte_textures_category_s> m_categories;
};

// Returns the text from the first "\"wad\"" up to the next newline, excluding that newline, or an
// empty string when there is no wad key. If no newline follows, find returns npos and substr takes
// the rest. For example, "{\n\"wad\" \"a\"\n" gives "\"wad\" \"a\"".
std::string WadLine(const std::string& text)
{
    size_t at = text.find("\"wad\"");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}
} // namespace

// The whole export must match. The worldspawn is written first with classname, then message, then
// mapversion forced to 220, then a wad value rebuilt from the categories. The map's own old wad
// and the empty skyname do not appear, and the drive "C:" is cut from the first path. Only world
// brushes get a "// Brush N" line. Each face line holds three points, the texture name, two axis
// blocks ending in their shifts, then rotation and the two scales.
TEST_F(DostrelTest, GoldenExport)
{
    Wads wads(host, {"C:\\half-life\\valve\\halflife.wad", "/home/u/maps/my.wad"});
    ExchangeMap map;
    int32_t world = map.AddEntity({{"classname", "worldspawn"},
                                   {"wad", "old.wad"},
                                   {"mapversion", "100"},
                                   {"message", "Тест"},
                                   {"skyname", ""}});
    int32_t wall = map.AddEntity({{"rendermode", "4"}, {"classname", "func_wall"}});
    map.AddEntity({{"origin", "8 -16 32.5"}, {"classname", "light"}, {"_light", "255 255 128 200"}});
    map.AddBox({0, 0, 0}, {64, 32, 16}, "BRICK", world);
    map.AddBox({-8, -8, -8}, {8, 8, 8}, "{FENCE", wall);
    // Face 0 is the box's top at z = 16. Its shift, rotation and scale come out as 12.500000,
    // 90.000000 and 0.250000 while its axes stay unrotated, so these fields are written as stored.
    map.faces[0].texture.uShift = 12.5f;
    map.faces[0].texture.rotation = 90;
    map.faces[0].texture.uScale = 0.25f;

    EXPECT_EQ(
        Export(map, reinterpret_cast<void*>(0x1234)),
        "{\n"
        "\"classname\" \"worldspawn\"\n"
        "\"message\" \"Тест\"\n"
        "\"mapversion\" \"220\"\n"
        "\"wad\" \"\\half-life\\valve\\halflife.wad;/home/u/maps/my.wad\"\n"
        "// Brush 1\n"
        "{\n"
        "( 0.000000 0.000000 16.000000 ) ( 0.000000 32.000000 16.000000 ) ( 64.000000 32.000000 16.000000 ) "
        "BRICK [ 1.000000 0.000000 0.000000 12.500000 ] [ 0.000000 -1.000000 0.000000 0.000000 ] 90.000000 "
        "0.250000 1.000000\n"
        "( 0.000000 0.000000 0.000000 ) ( 64.000000 0.000000 0.000000 ) ( 64.000000 32.000000 0.000000 ) "
        "BRICK [ 1.000000 0.000000 0.000000 0.000000 ] [ 0.000000 -1.000000 0.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( 0.000000 0.000000 0.000000 ) ( 0.000000 32.000000 0.000000 ) ( 0.000000 32.000000 16.000000 ) "
        "BRICK [ 0.000000 1.000000 0.000000 0.000000 ] [ 0.000000 0.000000 -1.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( 64.000000 0.000000 0.000000 ) ( 64.000000 0.000000 16.000000 ) ( 64.000000 32.000000 16.000000 ) "
        "BRICK [ 0.000000 1.000000 0.000000 0.000000 ] [ 0.000000 0.000000 -1.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( 0.000000 0.000000 0.000000 ) ( 0.000000 0.000000 16.000000 ) ( 64.000000 0.000000 16.000000 ) "
        "BRICK [ 1.000000 0.000000 0.000000 0.000000 ] [ 0.000000 0.000000 -1.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( 0.000000 32.000000 0.000000 ) ( 64.000000 32.000000 0.000000 ) ( 64.000000 32.000000 16.000000 ) "
        "BRICK [ 1.000000 0.000000 0.000000 0.000000 ] [ 0.000000 0.000000 -1.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "}\n"
        "}\n"
        "{\n"
        "\"classname\" \"func_wall\"\n"
        "\"rendermode\" \"4\"\n"
        "{\n"
        "( -8.000000 -8.000000 8.000000 ) ( -8.000000 8.000000 8.000000 ) ( 8.000000 8.000000 8.000000 ) "
        "{FENCE [ 1.000000 0.000000 0.000000 0.000000 ] [ 0.000000 -1.000000 0.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( -8.000000 -8.000000 -8.000000 ) ( 8.000000 -8.000000 -8.000000 ) ( 8.000000 8.000000 -8.000000 ) "
        "{FENCE [ 1.000000 0.000000 0.000000 0.000000 ] [ 0.000000 -1.000000 0.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( -8.000000 -8.000000 -8.000000 ) ( -8.000000 8.000000 -8.000000 ) ( -8.000000 8.000000 8.000000 ) "
        "{FENCE [ 0.000000 1.000000 0.000000 0.000000 ] [ 0.000000 0.000000 -1.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( 8.000000 -8.000000 -8.000000 ) ( 8.000000 -8.000000 8.000000 ) ( 8.000000 8.000000 8.000000 ) "
        "{FENCE [ 0.000000 1.000000 0.000000 0.000000 ] [ 0.000000 0.000000 -1.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( -8.000000 -8.000000 -8.000000 ) ( -8.000000 -8.000000 8.000000 ) ( 8.000000 -8.000000 8.000000 ) "
        "{FENCE [ 1.000000 0.000000 0.000000 0.000000 ] [ 0.000000 0.000000 -1.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "( -8.000000 8.000000 -8.000000 ) ( 8.000000 8.000000 -8.000000 ) ( 8.000000 8.000000 8.000000 ) "
        "{FENCE [ 1.000000 0.000000 0.000000 0.000000 ] [ 0.000000 0.000000 -1.000000 0.000000 ] 0.000000 "
        "1.000000 1.000000\n"
        "}\n"
        "}\n"
        "{\n"
        "\"classname\" \"light\"\n"
        "\"origin\" \"8 -16 32.5\"\n"
        "\"_light\" \"255 255 128 200\"\n"
        "}\n");
    // A successful export must print nothing and leave no out.map.tmp behind.
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
    EXPECT_FALSE(dir.exists("out.map.tmp"));
}

// Every number of a face line, whatever its size and sign, as printf's "%f" writes it, and a name that
// fills its whole field cut to 255 bytes.
TEST_F(DostrelTest, FaceLinesHoldTheNumbersAsPrintfWritesThem)
{
    // The set mixes signed zeros, values below six decimals, numbers that round at the sixth
    // decimal, and huge magnitudes up to -FLT_MAX. It also includes the denormal FLT_TRUE_MIN. Any
    // formatting that differs from "%f" shows up in one of the lines.
    const float values[] = {0.0f,        -0.0f,        1e-7f,      -1e-7f,     0.0000005f,
                            0.0078125f,  -4096.5f,     9.9999999f, 99999.999f, 3.4e38f,
                            -FLT_MAX,    FLT_TRUE_MIN, 1.0f / 3,   -23.7f,     123456789.123456789f,
                            65536.0625f, 1e-3f,        0.25f,      -1.0f,      0.9999999f,
                            2.5e-7f};
    ExchangeMap map;
    int32_t world = map.AddEntity({{"classname", "worldspawn"}});
    map.AddBox({0, 0, 0}, {8, 8, 8}, "A", world);
    std::vector<std::string> lines;
    // Each face takes 20 numbers starting five entries further into the 21-entry table, wrapping
    // round. Face 0 uses entries 0..19, and face 1 uses 5..20 followed by 0..3.
    for (size_t f = 0; f < 6; ++f)
    {
        ExchangeFace& face = map.faces[f];
        std::vector<Vector>& points = map.polygons[f];
        float number[20];
        for (size_t i = 0; i < 20; ++i)
            number[i] = values[(i + f * 5) % std::size(values)];
        // The first nine numbers become the three polygon points that the face line writes.
        for (size_t i = 0; i < 3; ++i)
            points[i] = {number[i * 3], number[i * 3 + 1], number[i * 3 + 2]};
        ExchangeTextureBlock& t = face.texture;
        float* fields[] = {&t.uAxis[0], &t.uAxis[1], &t.uAxis[2], &t.uShift, &t.vAxis[0], &t.vAxis[1],
                           &t.vAxis[2], &t.vShift,   &t.rotation, &t.uScale, &t.vScale};
        // The remaining eleven numbers fill the texture fields in the order the face line prints
        // them: u axis and shift, v axis and shift, rotation, u scale, v scale.
        for (size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = number[9 + i];
        // Face 5's name fills its whole field with no terminator. "%.255s" reads at most 255
        // bytes, so the expected line carries the name cut there.
        if (f == 5)
            memset(t.texture, 'N', sizeof(t.texture));
        char line[4096];
        snprintf(line, sizeof(line),
                 "( %f %f %f ) ( %f %f %f ) ( %f %f %f ) %.255s [ %f %f %f %f ] [ %f %f %f %f ] %f %f %f\n",
                 number[0], number[1], number[2], number[3], number[4], number[5], number[6], number[7],
                 number[8], t.texture, number[9], number[10], number[11], number[12], number[13], number[14],
                 number[15], number[16], number[17], number[18], number[19]);
        lines.push_back(line);
    }
    std::string text = Export(map);
    // Each expected line must follow a newline, so it matches only at the start of a line.
    for (const std::string& line : lines)
        EXPECT_NE(text.find("\n" + line), std::string::npos) << line;
    EXPECT_NE(text.find(" " + std::string(255, 'N') + " [ "), std::string::npos);
}

TEST_F(DostrelTest, WadValueFromTheDocumentsCategories)
{
    struct Case
    {
        std::vector<std::string> paths;
        std::string line;
    };
    // A drive letter and colon are cut from the front ("d:/q.wad" gives "/q.wad"), but "1:" is
    // kept. Paths are joined with ';', an empty path at the front adds no separator, and no
    // categories at all give an empty value.
    const Case cases[] = {
        {{"C:\\a\\b.wad", "D:\\c.wad"}, "\"wad\" \"\\a\\b.wad;\\c.wad\""},
        {{"/home/u/x.wad"}, "\"wad\" \"/home/u/x.wad\""},
        {{"x", "", "C:"}, "\"wad\" \"x;\""},
        {{"", "d:/q.wad", "1:/keep.wad"}, "\"wad\" \"/q.wad;1:/keep.wad\""},
        {{}, "\"wad\" \"\""},
    };
    for (const Case& c : cases)
    {
        // Clearing the list lets each case see only the categories of its own Wads object.
        host.documentWads.clear();
        Wads wads(host, c.paths);
        ExchangeMap map;
        map.AddEntity({{"classname", "worldspawn"}});
        EXPECT_EQ(WadLine(Export(map)), c.line);
    }
}

// With no WAD of the editor's loaded, the map's own list is written; one that fills its record and ends
// in a piece of a path (as a record cut it) is written without the piece, which the console names.
TEST_F(DostrelTest, AnOwnWadListCutByItsRecordIsWrittenWithItsWholePaths)
{
    // The first 255 bytes of the list end part-way through a path, the way a full record cuts it.
    const std::string cut = SteamWadList().substr(0, 255);
    // At 249 + 6 = 255 bytes, this list fills a record yet ends in a whole path, so the writer
    // must keep it as it is.
    const std::string whole255 = std::string(249, 'p') + "\\x.wad";
    struct Case
    {
        std::string own;
        std::string written;
        bool said;
    };
    // A cut list is written with its trailing piece dropped and the dropped piece reported. A list
    // of only one piece with no separator becomes empty, and it is reported too. Lists that end in
    // whole paths pass unchanged with no message.
    const Case cases[] = {
        {cut, SteamWadListWholeInARecord(), true},
        {SteamWadListWholeInARecord(), SteamWadListWholeInARecord(), false},
        {whole255, whole255, false},
        {std::string(255, 'w'), "", true},
    };
    for (const Case& c : cases)
    {
        // Clearing the records lets each case's check see only its own console text.
        host.ClearRecords();
        ExchangeMap map;
        map.AddEntity({{"classname", "worldspawn"}, {"wad", c.own}});
        EXPECT_EQ(WadLine(Export(map)), "\"wad\" \"" + c.written + "\"") << c.own;
        EXPECT_EQ(host.AllPrints().find("обрывок пути") != std::string::npos, c.said) << host.AllPrints();
    }
}

// With no worldspawn, the writer emits its own world block with fixed keys. The MaxRange and
// sounds lines carry a space before their newline. The block has a single wad line and holds the
// brush whose entity is -1. info_player_start follows as a block of its own with no brushes.
TEST_F(DostrelTest, WithoutWorldspawnTheFixedLinesAndOneWadLine)
{
    Wads wads(host, {"C:\\w.wad"});
    ExchangeMap map;
    map.AddEntity({{"classname", "info_player_start"}});
    map.AddBox({0, 0, 0}, {8, 8, 8}, "A", -1);
    std::string text = Export(map);
    EXPECT_EQ(text.substr(0, text.find("// Brush 1")),
              "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n"
              "\"MaxRange\" \"4096\" \n\"sounds\" \"1\" \n"
              "\"wad\" \"\\w.wad\"\n");
    EXPECT_EQ(CountOccurrences(text, "\"wad\""), 1u);
    EXPECT_NE(text.find("}\n{\n\"classname\" \"info_player_start\"\n}\n"), std::string::npos);
}

// The classname "WorldSpawn" still counts as the world, though it is not the first entity. Its
// brush and the loose brush go into the world block written first, numbered as two brushes. The
// door's brush comes after the door's classname with no number, and each box's six faces appear
// once.
TEST_F(DostrelTest, FirstEntityNotTheWorldspawnWritesItsBrushesOnce)
{
    ExchangeMap map;
    int32_t door = map.AddEntity({{"classname", "func_door"}});
    int32_t world = map.AddEntity({{"classname", "WorldSpawn"}});
    map.AddBox({0, 0, 0}, {8, 8, 8}, "DOOR", door);
    map.AddBox({0, 0, 0}, {8, 8, 8}, "WORLD", world);
    map.AddBox({0, 0, 0}, {8, 8, 8}, "LOOSE", -1);
    std::string text = Export(map);
    EXPECT_EQ(CountOccurrences(text, "DOOR"), 6u);
    EXPECT_EQ(CountOccurrences(text, "WORLD"), 6u);
    EXPECT_EQ(CountOccurrences(text, "LOOSE"), 6u);
    EXPECT_EQ(CountOccurrences(text, "// Brush"), 2u);
    size_t doorBlock = text.find("\"classname\" \"func_door\"");
    ASSERT_NE(doorBlock, std::string::npos);
    EXPECT_GT(text.find("DOOR"), doorBlock);
    EXPECT_LT(text.find("WORLD"), doorBlock);
    EXPECT_EQ(CountOccurrences(text, "\"classname\" \"WorldSpawn\""), 1u);
}

// Only world brushes are counted: A is Brush 1, the big copy is Brush 2, and the wall's B gets no
// comment. Over 32 faces draws a warning, yet all 33 faces are still written, giving 6 + 6 + 33
// face lines.
TEST_F(DostrelTest, WorldBrushesCountedFromOneAndBigBrushesWarned)
{
    ExchangeMap map;
    int32_t world = map.AddEntity({{"classname", "worldspawn"}});
    int32_t wall = map.AddEntity({{"classname", "func_wall"}});
    map.AddBox({0, 0, 0}, {8, 8, 8}, "A", world);
    map.AddBox({0, 0, 0}, {8, 8, 8}, "B", wall);
    // A 33-face world brush: the box's faces repeated.
    ExchangeBrush big = map.brushes[0];
    // The copy points past every existing face, at the 33 appended copies of faces 0..5 taken in
    // turn.
    big.firstFace = static_cast<int32_t>(map.faces.size());
    big.faceCount = 33;
    for (int i = 0; i < 33; ++i)
        map.faces.push_back(map.faces[static_cast<size_t>(i % 6)]);
    map.brushes.push_back(big);
    std::string text = Export(map);
    EXPECT_NE(text.find("// Brush 1\n"), std::string::npos);
    EXPECT_NE(text.find("// Brush 2\n"), std::string::npos);
    EXPECT_EQ(text.find("// Brush 3"), std::string::npos);
    EXPECT_EQ(CountOccurrences(text, "\n( "), 6u + 6u + 33u);
    EXPECT_EQ(host.AllPrints(), "sApi_WriteBrush(): num_faces > 32, движок первохалфы столько не тянет");
}

TEST_F(DostrelTest, FacesWithoutThreePointsAreSkippedWithALine)
{
    ExchangeMap map;
    int32_t world = map.AddEntity({{"classname", "worldspawn"}});
    map.AddBox({0, 0, 0}, {8, 8, 8}, "A", world);
    // A face with only two points is left out, which leaves 5 face lines, and the print names the
    // count.
    map.faces[2].pointCount = 2;
    std::string text = Export(map);
    EXPECT_EQ(CountOccurrences(text, "\n( "), 5u);
    EXPECT_EQ(host.AllPrints(), "HlMapWriteFace(): грань с 2 точками пропущена\n");
}

TEST_F(DostrelTest, OpenWriteFailsWhereNoFileCanBeMade)
{
    ExchangeMap map;
    // The folder does not exist, so opening for write fails both directly and through the full
    // export helper.
    EXPECT_FALSE(table->SI_OpenWrite(dir.file("no/such/folder/x.map").c_str()));
    EXPECT_FALSE(ExportThroughTable(table, dir.file("no/such/folder/x.map").c_str(), nullptr, map));
}

TEST_F(DostrelTest, WriteCutShortKeepsTheOldMap)
{
    const std::string old = "{\n\"classname\" \"worldspawn\"\n}\n";
    dir.write("out.map", old);
    ExchangeMap map;
    int32_t world = map.AddEntity({{"classname", "worldspawn"}});
    // Fifty boxes make the text longer than the 1000-byte limit, so the write is cut short.
    for (int i = 0; i < 50; ++i)
        map.AddBox({0, 0, 0}, {8, 8, 8}, "A", world);

    EXPECT_TRUE(ExportFailsAtFileSizeLimit(dir.file("out.map"), map, 1000));
    // The old map must survive intact and no temporary may remain. Output therefore has to replace
    // out.map only once it is complete.
    EXPECT_EQ(dir.read("out.map"), old);
    EXPECT_FALSE(dir.exists("out.map.tmp"));
}

TEST_F(DostrelTest, RoundTripKeepsBoundsTexturesAndKeys)
{
    ExchangeMap map;
    int32_t world = map.AddEntity({{"classname", "worldspawn"}, {"message", "\xCF\xF0\xE8\xE2\xE5\xF2"}});
    int32_t wall = map.AddEntity({{"classname", "func_wall"}, {"renderamt", "128"}});
    map.AddEntity({{"classname", "light"}, {"origin", "1 2 3"}});
    // The world brush comes back with entity -1, while the wall's brush keeps index 1.
    map.AddBox({-1024.125f, 7.5f, -3}, {1024, 512.0625f, 96}, "+0BUTTON", world);
    map.AddBox({1, 2, 3}, {4, 5, 6}, "!WATER", wall);
    for (size_t i = 0; i < map.faces.size(); ++i)
    {
        ExchangeTextureBlock& t = map.faces[i].texture;
        t.uShift = 0.1234f * static_cast<float>(i);
        t.vShift = -17.5f;
        t.rotation = 22.5f;
        t.uScale = 0.3333f;
        t.vScale = 1.75f;
    }
    Export(map);

    ExchangeMap back;
    ASSERT_TRUE(ImportThroughTable(table, dir.file("out.map").c_str(), nullptr, &back));
    ASSERT_EQ(back.entities.size(), 3u);
    EXPECT_STREQ(back.Value(0, "message"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_STREQ(back.Value(0, "mapversion"), "220");
    EXPECT_STREQ(back.Value(1, "renderamt"), "128");
    EXPECT_STREQ(back.Value(2, "origin"), "1 2 3");
    ASSERT_EQ(back.brushes.size(), 2u);
    EXPECT_EQ(back.brushes[0].entity, -1);
    EXPECT_EQ(back.brushes[1].entity, 1);
    for (size_t b = 0; b < 2; ++b)
    {
        Vector mins{1e9f, 1e9f, 1e9f};
        Vector maxs{-1e9f, -1e9f, -1e9f};
        const ExchangeBrush& brush = back.brushes[b];
        ASSERT_EQ(brush.faceCount, 6);
        for (int32_t f = 0; f < 6; ++f)
        {
            const ExchangeFace& face = back.faces[static_cast<size_t>(brush.firstFace + f)];
            // The sent face is found at b * 6 + f because the boxes were added in order with six
            // faces each. The test thus requires the import to keep face order.
            const ExchangeFace& sent = map.faces[b * 6 + static_cast<size_t>(f)];
            for (const Vector& p : face.planePoints)
            {
                mins = {std::fmin(mins.x, p.x), std::fmin(mins.y, p.y), std::fmin(mins.z, p.z)};
                maxs = {std::fmax(maxs.x, p.x), std::fmax(maxs.y, p.y), std::fmax(maxs.z, p.z)};
            }
            EXPECT_STREQ(face.texture.texture, sent.texture.texture);
            const float* got = face.texture.uAxis;
            const float* want = sent.texture.uAxis;
            for (int k = 0; k < 11; ++k) // the axes, shifts, scales and rotation lie back to back
                EXPECT_NEAR(got[k], want[k], 1e-4) << k;
        }
        // Polygon 0 is the box's top, at the highest z. Polygon 1 is its bottom, whose corners 0
        // and 2 hold the least and greatest x and y, as in the golden export's second face line.
        const std::vector<Vector>& first = map.polygons[b * 6];
        const std::vector<Vector>& second = map.polygons[b * 6 + 1];
        EXPECT_NEAR(maxs.z, first[0].z, 1e-3);
        EXPECT_NEAR(mins.z, second[0].z, 1e-3);
        EXPECT_NEAR(mins.x, second[0].x, 1e-3);
        EXPECT_NEAR(maxs.x, second[2].x, 1e-3);
        EXPECT_NEAR(mins.y, second[0].y, 1e-3);
        EXPECT_NEAR(maxs.y, second[2].y, 1e-3);
    }
}
