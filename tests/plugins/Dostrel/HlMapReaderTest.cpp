/*
 * Tests how the Dostrel plug-in reads Half-Life version-220 .map text into exchange records:
 * entities with key pairs, brushes pointing at a run of faces and an owning entity, and faces with
 * plane points and texture axes. The helpers below build the text. The fixture's Import runs it
 * through the serializer and returns the records, while host captures prints, message boxes and
 * progress. Further cases cover refusals of Quake-style faces and other map versions, damaged and
 * cut files with their line numbers, cutting of overlong keys and wad lists to 255-byte records,
 * comments, line endings, atof-style numbers, and a fresh start on each load.
 */
#include "tests/plugins/Dostrel/DostrelFixture.h"

#include "tests/support/SteamWadList.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const WORLD_HEADER = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n";

// One version-220 face line.
std::string Face(const std::string& texture, const std::string& tail = "")
{
    // Plane points all lie at z 64, followed by u and v axes with shifts 16 and -8, rotation 15,
    // and scales 0.5 and 2. The tail text goes after the scales, before the line end.
    return "( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) " + texture + " [ 1 0 0 16 ] [ 0 -1 0 -8 ] 15 0.5 2" + tail +
           "\n";
}

// A brush of n face lines.
std::string Brush(int faces, const std::string& texture = "AAATRIGGER")
{
    // Every face repeats the same plane, and such brushes still load in the tests below.
    std::string text = "{\n";
    for (int i = 0; i < faces; ++i)
        text += Face(texture);
    return text + "}\n";
}

std::string Texture(const ExchangeFace& face)
{
    // Reads the texture name as a C string from the face's texture block.
    return face.texture.texture;
}
} // namespace

TEST_F(DostrelTest, WorldspawnWithOneBrush)
{
    // The first face's points run 1 to 9 in order, so point p reads (3p+1, 3p+2, 3p+3); for
    // example, p = 2 gives (7, 8, 9).
    ExchangeMap map = Import(std::string(WORLD_HEADER) +
                             "{\n"
                             "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) BRICK [ 1 0 0 16 ] [ 0 -1 0 -8 ] 15 0.5 2\n" +
                             Face("B") + Face("C") + Face("D") + Face("E") + Face("F") + "}\n}\n");
    ASSERT_EQ(map.entities.size(), 1u);
    ASSERT_EQ(map.entities[0].pairCount, 2);
    EXPECT_STREQ(map.Value(0, "classname"), "worldspawn");
    EXPECT_STREQ(map.Value(0, "mapversion"), "220");
    // A group of -1 means no group. A worldspawn brush names entity -1, not 0.
    EXPECT_EQ(map.entities[0].group, -1);
    EXPECT_EQ(map.entities[0].render, nullptr);
    ASSERT_EQ(map.brushes.size(), 1u);
    EXPECT_EQ(map.brushes[0].firstFace, 0);
    EXPECT_EQ(map.brushes[0].faceCount, 6);
    EXPECT_EQ(map.brushes[0].group, -1);
    EXPECT_EQ(map.brushes[0].entity, -1);
    ASSERT_EQ(map.faces.size(), 6u);
    const ExchangeFace& face = map.faces[0];
    // Only the three plane points come from the file; the face gets no polygon points, no normal
    // and no distance.
    EXPECT_EQ(face.pointCount, 0);
    EXPECT_EQ(face.texCoords, nullptr);
    EXPECT_EQ(Texture(face), "BRICK");
    for (int p = 0; p < 3; ++p)
    {
        EXPECT_EQ(face.planePoints[p].x, 3 * p + 1);
        EXPECT_EQ(face.planePoints[p].y, 3 * p + 2);
        EXPECT_EQ(face.planePoints[p].z, 3 * p + 3);
    }
    EXPECT_EQ(face.normal.x, 0);
    EXPECT_EQ(face.distance, 0);
    const ExchangeTextureBlock& t = face.texture;
    // The lightmap scale stays 0.
    EXPECT_EQ(t.lightmapScale, 0);
    EXPECT_EQ(t.uAxis[0], 1);
    EXPECT_EQ(t.uShift, 16);
    EXPECT_EQ(t.vAxis[1], -1);
    EXPECT_EQ(t.vShift, -8);
    EXPECT_EQ(t.rotation, 15);
    EXPECT_EQ(t.uScale, 0.5f);
    EXPECT_EQ(t.vScale, 2);
}

TEST_F(DostrelTest, BrushesOfLaterEntitiesNameTheirEntity)
{
    // Brush(4) holds faces 0 to 3, so the func_wall brushes start at face 4 and at 4 + 5 = 9. A
    // brush's entity is the index in entities, which is 1 for the func_wall.
    ExchangeMap map = Import(std::string(WORLD_HEADER) + Brush(4) + "}\n{\n\"classname\" \"func_wall\"\n" +
                             Brush(5) + "\"rendermode\" \"4\"\n" + Brush(6) + "}\n");
    ASSERT_EQ(map.brushes.size(), 3u);
    EXPECT_EQ(map.brushes[0].entity, -1);
    EXPECT_EQ(map.brushes[1].entity, 1);
    EXPECT_EQ(map.brushes[1].firstFace, 4);
    EXPECT_EQ(map.brushes[2].entity, 1);
    EXPECT_EQ(map.brushes[2].firstFace, 9);
    ASSERT_EQ(map.entities.size(), 2u);
    // Rendermode comes after the entity's first brush and still counts, giving classname and
    // rendermode.
    EXPECT_EQ(map.entities[1].pairCount, 2); // a key after a brush belongs to the entity
    EXPECT_STREQ(map.Value(1, "rendermode"), "4");
}

// A file read in part is no map: every stop short of the end fails the load and hands nothing out.
TEST_F(DostrelTest, QuakeFaceStopsWithTheIncompatibleFormatBox)
{
    bool loaded = true;
    // The face has no bracketed axes. The info_null entity before it is complete, yet it is not
    // handed out either.
    ExchangeMap map = Import("{\n\"classname\" \"info_null\"\n}\n"
                             "{\n\"classname\" \"worldspawn\"\n{\n"
                             "( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) BRICK 0 0 0 1 1\n}\n}\n",
                             &loaded);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].caption, "Ошибка!");
    EXPECT_EQ(
        host.messageBoxes[0].text,
        "Вы пытаетесь загрузить файл с несовместимым для данного плагина форматом\nЕсли вы знаете какого "
        "формата этот файл, воспользуйтесь загрузкой через соответсвующий плагин");
    EXPECT_EQ(host.messageBoxes[0].icon, QTE_PromptService::ICON_ERROR);
    EXPECT_TRUE(map.entities.empty());
    EXPECT_TRUE(map.brushes.empty());
}

TEST_F(DostrelTest, OtherMapVersionStopsWithTheBox)
{
    bool loaded = true;
    ExchangeMap map =
        Import("{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"510\"\n" + Brush(4) + "}\n", &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_TRUE(map.brushes.empty());
}

// Errors and cut files, each with its line (counted from 0): the load fails, whatever was complete.
TEST_F(DostrelTest, DamagedFilesFailWithTheirLine)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string printed;
    };
    const Case cases[] = {
        {"StrayParenthesis",
         std::string(WORLD_HEADER) + Brush(3) + "{\n" +
             ") 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) BAD [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n}\n}\n",
         "LoadMap(): строка 9 ожидалось (, получено )!\n"},
        {"ErrorAfterAFaceOfTheBrush",
         std::string(WORLD_HEADER) + Brush(3) + "{\n" + Face("GOOD") +
             "( 0 0 64 ) ) 0 64 64 ) ( 64 0 64 ) BAD [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n}\n}\n",
         "LoadMap(): строка 10 ожидалось (, получено )!\n"},
        {"WordsInsteadOfAnAxis",
         std::string(WORLD_HEADER) + Brush(3) + "{\n" + Face("GOOD") +
             "( 288 12 -244 ) ( 288 -1012 -244 ) garbage here\n}\n}\n",
         "LoadMap(): строка 10 ожидалось (, получено g!\n"},
        {"CutInsideABrush",
         std::string(WORLD_HEADER) + Brush(4) + "}\n{\n\"classname\" \"func_wall\"\n" + Brush(6) + "{\n" +
             Face("CUT") + "( 0 0 0 ) ( 1",
         "LoadMap(): строка 22: файл кончился посреди сущности\n"},
        {"CutInsideAnEntity", std::string(WORLD_HEADER) + Brush(4) + "}\n{\n\"classname\" \"func_wall\"\n",
         "LoadMap(): строка 11: файл кончился посреди сущности\n"},
        {"CutAfterAKey", std::string(WORLD_HEADER) + "\"message\"",
         "LoadMap(): строка 3: файл кончился посреди сущности\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Unlike the format refusals above, none of these faults opens a box.
        ExpectRefused(c.text, c.printed);
        EXPECT_TRUE(host.messageBoxes.empty());
    }
}

// What does not fit a record is cut and said: the value with the version-220 warning, each cut on the
// console and all of them in one box after the load.
TEST_F(DostrelTest, ValueLengthsAroundTheField)
{
    // The over value is 255 bytes plus "%d%s", 259 in all. The directives are expected back
    // verbatim in the warning, so the value is printed as data, not used as a format.
    const std::string fits(255, 'a');
    const std::string over = std::string(255, 'b') + "%d%s";
    ExchangeMap map = Import(std::string(WORLD_HEADER) + "\"fits\" \"" + fits + "\"\n\"over\" \"" + over +
                             "\"\n\"" + std::string(300, 'k') + "\" \"v\"\n}\n");
    EXPECT_EQ(map.Value(0, "fits"), fits);
    EXPECT_EQ(map.Value(0, "over"), std::string(255, 'b'));
    // The overlong key name sits at pairs[4], after classname, mapversion, fits and over. It is
    // cut to 255 bytes, as a value is.
    EXPECT_EQ(map.entities[0].pairs[4].key, std::string(255, 'k'));
    // Messages show a cut key name by its first 32 bytes and an ellipsis.
    const std::string shownKey = std::string(32, 'k') + "…";
    // The parser's warning for the overlong value comes first. Then one line per cut gives the
    // bytes found, kept and lost: 259 - 255 = 4 and 300 - 255 = 45.
    EXPECT_EQ(
        host.prints,
        (std::vector<std::string>{
            "dApi_ParseEntity(): ВНИМАНИЕ - слишком длинный токен:\n" + over + "\n возможна потеря данных",
            "Импорт: обрезано: сущность 0 (worldspawn), ключ \"over\": 259 байт, оставлено 255, потеряно 4\n",
            "Импорт: обрезано: сущность 0 (worldspawn), имя ключа \"" + shownKey +
                "\": 300 байт, оставлено 255, потеряно 45\n"}));
    // All cuts are gathered into one warning box after the load, naming the input file.
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].caption, "Импорт карты");
    EXPECT_EQ(host.messageBoxes[0].text,
              "При импорте файла " + InputPath() +
                  " обрезано то, что длиннее 255 байт записи:\n"
                  "- сущность 0 (worldspawn), ключ \"over\": 259 байт, оставлено 255, потеряно 4\n"
                  "- сущность 0 (worldspawn), имя ключа \"" +
                  shownKey + "\": 300 байт, оставлено 255, потеряно 45\n");
    EXPECT_EQ(host.messageBoxes[0].icon, QTE_PromptService::ICON_WARNING);
}

TEST_F(DostrelTest, ValuesStartingWithBracesAreOrdinary)
{
    // A brace inside quotes is an ordinary value and does not open or close a block.
    ExchangeMap map =
        Import(std::string(WORLD_HEADER) + "\"message\" \"}\"\n\"m2\" \"{\"\n" + Brush(4) + "}\n");
    EXPECT_STREQ(map.Value(0, "message"), "}");
    EXPECT_STREQ(map.Value(0, "m2"), "{");
    EXPECT_EQ(map.brushes.size(), 1u);
}

TEST_F(DostrelTest, CommentsAndHeadersAreIgnored)
{
    ExchangeMap map = Import("// Game: Half-Life\n// Format: Valve\n// entity 0\n"
                             "{\n\"classname\" \"worldspawn\" ; trailing\n\"mapversion\" \"220\"\n"
                             "/* a block\n comment { ( */\n// brush 0\n" +
                             Brush(4) + "; a whole line\n}\n");
    ASSERT_EQ(map.entities.size(), 1u);
    EXPECT_EQ(map.entities[0].pairCount, 2);
    EXPECT_EQ(map.brushes.size(), 1u);
    EXPECT_EQ(map.faces.size(), 4u);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

TEST_F(DostrelTest, LineEndsAndTabsReadAsLineFeeds)
{
    // Every variant must read as the plain line-feed text does. The variants are CRLF with tabs
    // for spaces, no final newline, and a final comment line with no newline after it.
    const std::string lf = std::string(WORLD_HEADER) + Brush(4) + "}\n{\n\"classname\" \"light\"\n}";
    ExchangeMap expected = Import(lf + "\n");
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : c == ' ' ? std::string("\t") : std::string(1, c);
    for (const std::string& text : {crlf, lf, lf + "\n// last line comment", crlf + "\r\n// last"})
    {
        ExchangeMap map = Import(text);
        ASSERT_EQ(map.entities.size(), 2u) << text;
        EXPECT_STREQ(map.Value(1, "classname"), "light");
        ASSERT_EQ(map.faces.size(), expected.faces.size());
        // Byte equality of the fourth face shows that its numbers and texture read identically.
        EXPECT_EQ(memcmp(&map.faces[3], &expected.faces[3], sizeof(ExchangeFace)), 0);
    }
}

TEST_F(DostrelTest, FacesWithoutMapVersionLoad)
{
    // Without a mapversion key the version-220 faces still load, and no box appears.
    ExchangeMap map = Import("{\n\"classname\" \"worldspawn\"\n" + Brush(5) + "}\n");
    EXPECT_EQ(map.brushes.size(), 1u);
    EXPECT_EQ(map.faces.size(), 5u);
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(DostrelTest, TextureNamesKeptAsWritten)
{
    // Prefix characters and upper case are kept exactly as written.
    const std::vector<std::string> names = {"{fence", "!water",   "+0button",
                                            "~light", "-0random", "AAATRIGGER"};
    std::string brush = "{\n";
    for (const std::string& name : names)
        brush += Face(name);
    ExchangeMap map = Import(std::string(WORLD_HEADER) + brush + "}\n}\n");
    ASSERT_EQ(map.faces.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(Texture(map.faces[i]), names[i]);
}

TEST_F(DostrelTest, NumberSpellingsAndTrailingTokens)
{
    // Tokens after the scales, numbers or words, are skipped to the line end. An unreadable
    // coordinate such as x gives 0 and does not fail the face.
    ExchangeMap map =
        Import(std::string(WORLD_HEADER) +
               "{\n( 64 -0 1e-05 ) ( 0.5 -12.25 1E3 ) ( +7 .5 x ) T [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 "
               "0 0 0 flags 7\n" +
               Face("NEXT", " 1 2 3") + "}\n}\n");
    ASSERT_EQ(map.faces.size(), 2u);
    const Vector* p = map.faces[0].planePoints;
    EXPECT_EQ(p[0].x, 64);
    EXPECT_EQ(p[0].y, 0);
    // -0 keeps its sign bit.
    EXPECT_TRUE(std::signbit(p[0].y));
    EXPECT_FLOAT_EQ(p[0].z, 1e-05f);
    EXPECT_EQ(p[1].x, 0.5f);
    EXPECT_EQ(p[1].y, -12.25f);
    EXPECT_EQ(p[1].z, 1000);
    EXPECT_EQ(p[2].x, 7);
    EXPECT_EQ(p[2].y, 0.5f);
    EXPECT_EQ(p[2].z, 0); // no number reads as 0
    EXPECT_EQ(Texture(map.faces[1]), "NEXT");
    EXPECT_EQ(map.brushes.size(), 1u);
}

// A number is read as a double and narrowed, as atof gives it: the double rounding of the last case
// gives 1 where reading straight into a float would give the next float up.
TEST_F(DostrelTest, NumbersReadAsAtofReadsThemAndNarrowed)
{
    struct Case
    {
        const char* token;
        float value;
    };
    // These cases cover hex and hex-float spellings, overflow to plus or minus infinity, and
    // underflow to 0. 16777217 has no float and narrows to 16777216. Trailing letters leave the
    // leading number, +-3 gives 0, and a quoted token is read with its leading spaces skipped.
    const Case cases[] = {
        {"+1.5", 1.5f},
        {"0x10", 16},
        {"-0x1.8p1", -3},
        {"2.5e+2", 250},
        {"1e39", HUGE_VALF},
        {"-1e400", -HUGE_VALF},
        {"1e-50", 0},
        {"16777217", 16777216},
        {"3.4028235e38", FLT_MAX},
        {"1.00000005960464477539062500001", 1},
        {"12abc", 12},
        {"+-3", 0},
        {"\"  -7\"", -7},
    };
    for (const Case& c : cases)
    {
        ExchangeMap map = Import(std::string(WORLD_HEADER) + "{\n( " + c.token +
                                 " 0 0 ) ( 0 1 0 ) ( 1 0 0 ) T [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n}\n}\n");
        ASSERT_EQ(map.faces.size(), 1u) << c.token;
        EXPECT_EQ(map.faces[0].planePoints[0].x, c.value) << c.token;
        EXPECT_EQ(map.faces[0].planePoints[0].y, 0) << c.token;
    }
    // nan and -nan keep their sign bits, and -0 stays negative zero.
    ExchangeMap map =
        Import(std::string(WORLD_HEADER) +
               "{\n( nan -nan -0 ) ( 0 1 0 ) ( 1 0 0 ) T [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n}\n}\n");
    ASSERT_EQ(map.faces.size(), 1u);
    const Vector& p = map.faces[0].planePoints[0];
    EXPECT_TRUE(std::isnan(p.x) && !std::signbit(p.x));
    EXPECT_TRUE(std::isnan(p.y) && std::signbit(p.y));
    EXPECT_TRUE(p.z == 0 && std::signbit(p.z));
}

TEST_F(DostrelTest, LargeBrushesManyKeysEmptyEntitiesOriginBrushes)
{
    std::string keys;
    for (int i = 0; i < 40; ++i)
        keys += "\"key" + std::to_string(i) + "\" \"" + std::to_string(i) + "\"\n";
    // The empty entity is kept with zero pairs and shifts later indices, so func_door is entity 2
    // with 40 keys plus classname, 41 in all. The faces total 64 + 6 + 6 = 76.
    ExchangeMap map =
        Import(std::string(WORLD_HEADER) + Brush(64) + "}\n{\n}\n{\n\"classname\" \"func_door\"\n" + keys +
               Brush(6, "ORIGIN") + Brush(6) + "}\n");
    ASSERT_EQ(map.entities.size(), 3u);
    EXPECT_EQ(map.entities[1].pairCount, 0);
    EXPECT_EQ(map.entities[2].pairCount, 41);
    EXPECT_STREQ(map.Value(2, "key39"), "39");
    ASSERT_EQ(map.brushes.size(), 3u);
    EXPECT_EQ(map.brushes[0].faceCount, 64);
    EXPECT_EQ(map.brushes[1].entity, 2);
    EXPECT_EQ(Texture(map.faces[map.brushes[1].firstFace]), "ORIGIN");
    EXPECT_EQ(map.faces.size(), 76u);
}

TEST_F(DostrelTest, ValueBytesKept)
{
    const std::string cp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8"; // "Привет Ё" in Windows-1251
    ExchangeMap map =
        Import(std::string(WORLD_HEADER) + "\"wad\" \"\\half-life\\valve\\halflife.wad;C:\\x\\\"\n" +
               "\"message\" \"http://a//b\"\n\"name\" \"" + cp1251 + "\"\n\"brace\" \"{\"\n}\n");
    // Backslashes, // inside a value, and a backslash right before the closing quote are kept as
    // bytes. They are read neither as escapes nor as comments.
    EXPECT_STREQ(map.Value(0, "wad"), "\\half-life\\valve\\halflife.wad;C:\\x\\");
    EXPECT_STREQ(map.Value(0, "message"), "http://a//b");
    EXPECT_EQ(map.Value(0, "name"), cp1251);
    EXPECT_STREQ(map.Value(0, "brace"), "{");
}

// A "wad" list too long for its record keeps its whole paths: a piece of a path names no file a compiler
// can open. A list without a whole path keeps nothing.
TEST_F(DostrelTest, OverlongWadKeepsItsWholePathsAndIsSaid)
{
    // The world's 545-byte list keeps only the whole paths that fit in 255 bytes: 213 kept, 332
    // lost. The light's 1000-byte list has no ";", so it keeps nothing.
    const std::string wad = SteamWadList();
    ASSERT_EQ(wad.size(), 545u);
    ExchangeMap map =
        Import(std::string(WORLD_HEADER) + "\"wad\" \"" + wad + "\"\n}\n{\n\"classname\" \"light\"\n" +
               "\"wad\" \"" + std::string(1000, 'w') + "\"\n}\n");
    EXPECT_EQ(map.Value(0, "wad"), SteamWadListWholeInARecord());
    EXPECT_STREQ(map.Value(1, "wad"), "");
    ASSERT_EQ(host.prints.size(), 4u);
    EXPECT_NE(host.prints[0].find(wad), std::string::npos);
    EXPECT_EQ(host.prints[2],
              "Импорт: обрезано: сущность 0 (worldspawn), ключ \"wad\": 545 байт, оставлено 213 "
              "(целые пути до последней \";\"), потеряно 332\n");
    EXPECT_EQ(host.prints[3], "Импорт: обрезано: сущность 1 (light), ключ \"wad\": 1000 байт, оставлено 0 "
                              "(целые пути до последней \";\"), потеряно 1000\n");
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_NE(host.messageBoxes[0].text.find("- сущность 0 (worldspawn), ключ \"wad\": 545 байт"),
              std::string::npos);
}

// A "wad" list cut by its record keeps every path that fits whole, one that ends exactly at the cut too.
TEST_F(DostrelTest, AWadListCutByItsRecordKeepsEveryPathThatFitsWhole)
{
    // A path of that many bytes, ending in ".wad".
    const auto path = [](size_t bytes, char letter) { return std::string(bytes - 4, letter) + ".wad"; };
    // Three 60-byte paths, each followed by ";", take 183 bytes. A fourth path of 72 bytes then
    // ends exactly at 255, while 71 puts its ";" on byte 255 and 90 runs past the cut.
    const std::string four = path(60, 'a') + ";" + path(60, 'b') + ";" + path(60, 'c') + ";";
    struct Case
    {
        const char* name;
        std::string list;
        std::string kept;
    };
    const Case cases[] = {
        {"the fourth path ends at the cut", four + path(72, 'd') + ";" + path(16, 'e'), four + path(72, 'd')},
        {"the cut falls on a \";\"", four + path(71, 'd') + ";" + path(16, 'e'), four + path(71, 'd')},
        {"the cut falls in a path", four + path(90, 'd'), four.substr(0, four.size() - 1)},
        {"one path fills the record", path(255, 'a') + ";" + path(16, 'b'), path(255, 'a')},
        {"one path longer than the record", path(300, 'a') + ";" + path(16, 'b'), ""},
        {"the list fills the record", four + path(72, 'd'), four + path(72, 'd')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.prints.clear();
        ExchangeMap map = Import(std::string(WORLD_HEADER) + "\"wad\" \"" + c.list + "\"\n}\n");
        EXPECT_EQ(map.Value(0, "wad"), c.kept);
        // Only a list longer than 255 bytes prints a cut line, and its kept count must equal the
        // length of the kept text. The last case is exactly 255 bytes and prints none.
        if (c.list.size() > 255)
            EXPECT_NE(host.AllPrints().find("ключ \"wad\": " + std::to_string(c.list.size()) +
                                            " байт, оставлено " + std::to_string(c.kept.size()) + " "),
                      std::string::npos)
                << host.AllPrints();
    }
}

TEST_F(DostrelTest, SelfIncludingMapEnds)
{
    // A file that includes itself must still finish loading, and the console output mentions the
    // $include.
    dir.write("self.map", "// includes itself\n$include " + dir.file("self.map") + "\n");
    ExchangeMap map;
    EXPECT_TRUE(ImportThroughTable(table, dir.file("self.map").c_str(), nullptr, &map));
    EXPECT_NE(host.AllPrints().find("$include"), std::string::npos);
}

TEST_F(DostrelTest, ANewLoadStartsFromFreshArrays)
{
    // The second import holds one key and no brushes. None of the first import's brush, faces or
    // light entity may appear in its result.
    Import(std::string(WORLD_HEADER) + Brush(4) + "}\n{\n\"classname\" \"light\"\n}\n");
    ExchangeMap map = Import("{\n\"classname\" \"worldspawn\"\n\"k\" \"v\"\n}\n");
    ASSERT_EQ(map.entities.size(), 1u);
    EXPECT_EQ(map.entities[0].pairCount, 2);
    EXPECT_STREQ(map.Value(0, "k"), "v");
    EXPECT_TRUE(map.brushes.empty());
    EXPECT_TRUE(map.faces.empty());
}
