// What both .map dialects share: the entity walk of the reader and the writer's handling of what the
// editor hands over, tried through each plug-in's own table.

#include "tests/support/MapPluginTest.h"

#include <gtest/gtest.h>

#include <cstring>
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

INSTANTIATE_TEST_SUITE_P(BothDialects, MapTextDialects, testing::ValuesIn(DIALECTS),
                         [](const testing::TestParamInfo<Dialect>& info) { return info.param.library; });
} // namespace
