// What both .map dialects share: the entity walk of the reader and the writer's handling of what the
// editor hands over, tried through each plug-in's own table.

#include "tests/support/MapPluginTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct Dialect
{
    const char* library;
    // A face line for the texture: the points and the dialect's texture fields.
    const char* faceTail;
};

const Dialect DIALECTS[] = {
    {"Dostrel", " [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"},
    {"Morvi", " 0 0 0 1 1\n"},
};

class MapTextDialects : public MapPluginTest, public testing::WithParamInterface<Dialect>
{
protected:
    MapTextDialects() : MapPluginTest(GetParam().library, ".map") {}

    std::string Brush() const
    {
        std::string text = "{\n";
        for (const char* texture : {"A", "B", "C", "D"})
            text += std::string("( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) ") + texture + GetParam().faceTail;
        return text + "}\n";
    }

    using Pairs = std::vector<std::pair<std::string, std::string>>;

    static Pairs PairsOf(const ExchangeMap& map, size_t entity)
    {
        Pairs pairs;
        const ExchangeEntity& record = map.entities[entity];
        for (int32_t p = 0; p < record.pairCount; ++p)
            pairs.emplace_back(record.pairs[p].key, record.pairs[p].value);
        return pairs;
    }
};

// Only an unquoted brace is structure: template keys and values beginning with one are text.
TEST_P(MapTextDialects, QuotedBracesAreKeysAndValues)
{
    const Pairs templated = {
        {"classname", "info_target"}, {"{iid()}x", "1"}, {"}y", "2"}, {"target", "{t}"}, {"{", "}"}};
    std::string text = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n" + Brush() + "}\n{\n";
    for (const auto& [key, value] : templated)
        text += "\"" + key + "\" \"" + value + "\"\n";
    text += "}\n{\n\"classname\" \"func_wall\"\n" + Brush() + "}\n";

    ExchangeMap map = Import(text);
    ASSERT_EQ(map.entities.size(), 3u);
    EXPECT_EQ(PairsOf(map, 1), templated);
    EXPECT_EQ(PairsOf(map, 2), (Pairs{{"classname", "func_wall"}}));
    ASSERT_EQ(map.brushes.size(), 2u);
    EXPECT_EQ(map.brushes[1].entity, 2);
    EXPECT_EQ(map.faces.size(), 8u);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

// A face without a texture name is written with the missing texture's name, so that the file reads
// back whole; one line tells of it.
TEST_P(MapTextDialects, ExportOfTemplateKeysAndAnUnnamedTextureReadsBackWhole)
{
    ExchangeMap map;
    map.AddEntity({{"classname", "worldspawn"}, {"mapversion", "220"}, {"message", "{title}"}});
    map.AddBox(Vector(0, 0, 0), Vector(64, 64, 64), "BRICK", -1);
    map.AddBox(Vector(128, 0, 0), Vector(192, 64, 64), "BRICK", -1);
    map.faces[3].texture.texture[0] = '\0';
    map.faces[7].texture.texture[0] = '\0';
    const int32_t target = map.AddEntity({{"classname", "info_target"}, {"{iid()}x", "1"}, {"}y", "2"}});
    const int32_t wall = map.AddEntity({{"classname", "func_wall"}, {"target", "{t}"}});
    map.AddBox(Vector(0, 128, 0), Vector(64, 192, 64), "", wall);

    const std::string text = Export(map);
    ASSERT_EQ(host.prints.size(), 1u) << host.AllPrints();
    EXPECT_NE(host.prints[0].find("Граней без имени текстуры: 8, записаны с текстурой EMO"),
              std::string::npos)
        << host.prints[0];

    host.ClearRecords();
    ExchangeMap back = Import(text);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
    ASSERT_EQ(back.entities.size(), 3u);
    EXPECT_STREQ(back.Value(0, "message"), "{title}");
    EXPECT_EQ(PairsOf(back, 1), PairsOf(map, static_cast<size_t>(target)));
    EXPECT_STREQ(back.Value(2, "target"), "{t}");
    ASSERT_EQ(back.brushes.size(), 3u);
    EXPECT_EQ(back.brushes[2].entity, 2);
    ASSERT_EQ(back.faces.size(), 18u);
    EXPECT_STREQ(back.faces[3].texture.texture, "EMO");
    EXPECT_STREQ(back.faces[0].texture.texture, "BRICK");
    for (size_t f = 12; f < 18; ++f)
        EXPECT_STREQ(back.faces[f].texture.texture, "EMO") << f;
}

// The text goes to the file in blocks as it is made: a map many blocks long is the same text as its
// brushes written one by one, whatever block boundary a line crosses.
TEST_P(MapTextDialects, ALargeExportIsTheTextOfItsBrushesInOrder)
{
    ExchangeMap one;
    one.AddEntity({{"classname", "worldspawn"}});
    one.AddBox(Vector(0, 0, 0), Vector(64, 64, 64), "BRICK", -1);
    const std::string single = Export(one);
    const size_t brushAt = single.find("// Brush 1\n");
    const size_t brushEnd = single.find("}\n", brushAt) + 2;
    ASSERT_NE(brushAt, std::string::npos);
    const std::string body =
        single.substr(brushAt + strlen("// Brush 1\n"), brushEnd - brushAt - strlen("// Brush 1\n"));

    constexpr int BRUSHES = 1500; // over a megabyte of face lines
    ExchangeMap many;
    many.AddEntity({{"classname", "worldspawn"}});
    for (int b = 0; b < BRUSHES; ++b)
        many.AddBox(Vector(0, 0, 0), Vector(64, 64, 64), "BRICK", -1);
    std::string expected = single.substr(0, brushAt);
    for (int b = 1; b <= BRUSHES; ++b)
        expected += "// Brush " + std::to_string(b) + "\n" + body;
    expected += single.substr(brushEnd);

    const std::string text = Export(many);
    ASSERT_GT(text.size(), 1000000u);
    EXPECT_TRUE(text == expected)
        << "the texts differ first at byte "
        << std::mismatch(text.begin(), text.end(), expected.begin(), expected.end()).first - text.begin();
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
    EXPECT_FALSE(dir.exists("out.map.tmp"));
}

// A failed export leaves what the path named as it was, reports the failure and leaves no temporary
// file: a folder where the map goes, and a temporary file that can take only part of the text (the
// file size limit, in a child process) with the text cut short in its first block or after many.
TEST_P(MapTextDialects, AFailedExportKeepsWhatWasThereAndSaysSo)
{
    ExchangeMap map;
    map.AddEntity({{"classname", "worldspawn"}});
    for (int b = 0; b < 600; ++b)
        map.AddBox(Vector(0, 0, 0), Vector(64, 64, 64), "BRICK", -1);

    std::filesystem::create_directory(dir.file("folder.map"));
    EXPECT_FALSE(ExportThroughTable(table, dir.file("folder.map").c_str(), nullptr, map));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.map")));
    EXPECT_NE(host.AllPrints().find(dir.file("folder.map")), std::string::npos) << host.AllPrints();
    EXPECT_FALSE(dir.exists("folder.map.tmp"));

    const std::string old = "{\n\"classname\" \"worldspawn\"\n}\n";
    for (rlim_t limit : {rlim_t{1000}, rlim_t{300000}})
    {
        dir.write("full.map", old);
        EXPECT_TRUE(ExportFailsAtFileSizeLimit(dir.file("full.map"), map, limit)) << limit;
        EXPECT_EQ(dir.read("full.map"), old) << limit;
        EXPECT_FALSE(dir.exists("full.map.tmp")) << limit;
    }
}

INSTANTIATE_TEST_SUITE_P(BothDialects, MapTextDialects, testing::ValuesIn(DIALECTS),
                         [](const testing::TestParamInfo<Dialect>& info) { return info.param.library; });
} // namespace
