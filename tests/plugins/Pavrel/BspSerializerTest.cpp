// Compiled maps as a map format: the entities of the entity lump imported, and the current world's file
// exported with the document's entities in its place, as the serializer adapter drives the table.

#include "plugins/Pavrel/BspSerializer.h"
#include "core/common/ByteReader.h"
#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/plugins/Pavrel/BspWorldFixture.h"
#include "tests/support/ExchangeMap.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstring>
#include <deque>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::Pair;

namespace
{
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The entities of an imported map, pair by pair.
std::vector<Pairs> EntitiesOf(const ExchangeMap& map)
{
    std::vector<Pairs> entities;
    for (const ExchangeEntity& entity : map.entities)
    {
        Pairs pairs;
        for (int32_t p = 0; p < entity.pairCount; ++p)
            pairs.emplace_back(entity.pairs[p].key, entity.pairs[p].value);
        entities.push_back(pairs);
    }
    return entities;
}

// A map file's directory and lumps.
struct MapFile
{
    std::string bytes;
    int32_t offsets[15] = {};
    int32_t lengths[15] = {};

    explicit MapFile(std::string file) : bytes(std::move(file))
    {
        ByteReader header(bytes.data(), bytes.size());
        EXPECT_EQ(header.read<int32_t>().value_or(-1), 30);
        for (int lump = 0; lump < 15; ++lump)
        {
            offsets[lump] = header.read<int32_t>().value_or(-1);
            lengths[lump] = header.read<int32_t>().value_or(-1);
        }
    }
    std::string Lump(int lump) const
    {
        if (offsets[lump] < 0 || lengths[lump] < 0 ||
            size_t(offsets[lump]) + size_t(lengths[lump]) > bytes.size())
            return "<outside the file>";
        return bytes.substr(size_t(offsets[lump]), size_t(lengths[lump]));
    }
};

class BspSerializerTest : public BspWorldTest
{
protected:
    BspSerializerTest() { BspFillSerializer(&table); }

    // Writes the file and imports it through the table; *loaded tells SI_Load's answer.
    ExchangeMap Import(const std::string& bytes, bool* loaded = nullptr, ImportedCounts* counts = nullptr)
    {
        game.write("in.bsp", bytes);
        ExchangeMap map;
        const bool ok = ImportThroughTable(&table, game.file("in.bsp").c_str(), nullptr, &map, counts);
        if (loaded)
            *loaded = ok;
        else
            EXPECT_TRUE(ok);
        return map;
    }

    // A room map whose entity lump holds the text.
    static std::string MapWithEntities(const std::string& text)
    {
        BspBuilder bsp = BoxRoomBsp();
        bsp.entities = text;
        return bsp.build();
    }

    // Loads the map as the document's world and makes it the current one.
    ReWorldHandle SelectWorld(const BspBuilder& bsp)
    {
        game.write("maps/world.bsp", bsp.build());
        ReWorldHandle world = engine->RE_LoadWorld(game.file("maps/world.bsp").c_str());
        EXPECT_NE(world, nullptr);
        const qte_re_game_s record = Game("Half-Life", "mod", world);
        engine->RE_SetGame(&record);
        return world;
    }

    // An entity of the map placed by a render record at the origin, moved by the submodel offset.
    int32_t AddPlaced(ExchangeMap& map, const Pairs& pairs, const Vector& origin,
                      const Vector& offset = Vector())
    {
        const int32_t index = map.AddEntity(pairs);
        qte_entity_render_s& render = renders.emplace_back();
        RE_WriteEntityVector(&render, offsetof(qte_entity_render_s, origin), origin);
        RE_WriteEntityVector(&render, offsetof(qte_entity_render_s, submodelOffset), offset);
        map.entities[size_t(index)].render = &render;
        return index;
    }

    bool Export(ExchangeMap& map, const std::string& name = "out.bsp")
    {
        return ExportThroughTable(&table, game.file(name).c_str(), nullptr, map);
    }

    SerializerInterface table{};
    std::deque<qte_entity_render_s> renders;
};

TEST_F(BspSerializerTest, FilterHoldsThePatternAndTheDescriptionAt32)
{
    qte_file_filter_s filter;
    memset(&filter, 0x7F, sizeof(filter));
    EXPECT_TRUE(table.SI_GetFilter(&filter));
    EXPECT_STREQ(reinterpret_cast<const char*>(&filter), "*.bsp");
    EXPECT_STREQ(reinterpret_cast<const char*>(&filter) + 32, "HL1 Bsp ( *.bsp )");
}

TEST_F(BspSerializerTest, EntityTextsImport)
{
    const std::string key300(300, 'k');
    const std::string value300(300, 'v');
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<Pairs> entities;
    };
    const std::vector<Pairs> worldAndStart = {{{"classname", "worldspawn"}, {"wad", "a.wad"}},
                                              {{"classname", "info_player_start"}, {"origin", "1 2 3"}}};
    const std::string text = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\"\n}\n"
                             "{\n\"classname\" \"info_player_start\"\n\"origin\" \"1 2 3\"\n}\n";
    const Case cases[] = {
        {"AsCompiled", text + std::string(1, '\0'), worldAndStart},
        {"WithoutTheEndingZero", text, worldAndStart},
        {"LastEntityWithoutClosingBrace", text.substr(0, text.size() - 3), worldAndStart},
        // A "$include" line reads nothing: the entities come once.
        {"IncludeLine",
         "{\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\"\n}\n$include \"maps/other.txt\"\n"
         "{\n\"classname\" \"info_player_start\"\n\"origin\" \"1 2 3\"\n}\n",
         worldAndStart},
        {"LongKeyAndValueCutTo255",
         "{\"" + key300 + "\" \"" + value300 + "\"}",
         {{{key300.substr(0, 255), value300.substr(0, 255)}}}},
        {"BytesKeptAsRead",
         "{\"message\" \"\xD0\xF3\xF1\xFC \\n\"}",
         {{{"message", "\xD0\xF3\xF1\xFC \\n"}}}},
        // Braces in quotes are text.
        {"QuotedBracesAreText", "{\"}\" \"{\"}", {{{"}", "{"}}}},
        {"EmptyEntityAndEmptyValue", "{}{\"a\" \"\"}", {{}, {{"a", ""}}}},
        {"EmptyText", "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.ClearRecords();
        const ExchangeMap map = Import(MapWithEntities(c.text));
        EXPECT_EQ(EntitiesOf(map), c.entities);
        for (const ExchangeEntity& entity : map.entities)
        {
            EXPECT_EQ(entity.group, -1);
            EXPECT_EQ(entity.render, nullptr);
        }
        EXPECT_EQ(host.AllPrints(), "");
    }
}

// A compiled map of clip hulls alone, without vertices: its entities import and it loads as the world.
TEST_F(BspSerializerTest, HullOnlyMapImportsItsEntitiesAndLoadsAsTheWorld)
{
    const BspBuilder bsp = HullOnlyBsp();
    EXPECT_EQ(EntitiesOf(Import(bsp.build())),
              (std::vector<Pairs>{{{"classname", "worldspawn"}},
                                  {{"classname", "info_player_start"}, {"origin", "8 16 24"}}}));
    ReWorldHandle world = SelectWorld(bsp);
    EXPECT_EQ(host.AllPrints().find("лумп"), std::string::npos) << host.AllPrints();
    engine->RE_FreeWorld(world);
}

// A damaged entity lump is no map: the load fails with the message and hands nothing out.
TEST_F(BspSerializerTest, SyntaxErrorsFailTheLoad)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"a\" \"b\"}\n\"classname\"", "LoadEntities(): ожидалось {, получено classname"},
        {"}", "LoadEntities(): ожидалось {, получено }"},
        {"{\"a\" \"b\"}{\"key\"", "LoadEntities(): неожиданный конец данных"},
        {"{\"a\" \"b\"}{", "LoadEntities(): неожиданный конец данных"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        host.ClearRecords();
        ImportedCounts counts;
        bool loaded = true;
        const ExchangeMap map = Import(MapWithEntities(c.text), &loaded, &counts);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(map.entities.empty());
        EXPECT_EQ(counts.bytes[EXCHANGE_ENTITIES], 0u);
        EXPECT_TRUE(Printed(c.message)) << host.AllPrints();
    }
}

// Entities only: every other type gets nothing, and the entity block is 32 bytes a record.
TEST_F(BspSerializerTest, OnlyEntitiesAreHandedOut)
{
    ImportedCounts counts;
    const ExchangeMap map =
        Import(MapWithEntities("{\"a\" \"1\"}{\"b\" \"2\"}{\"c\" \"3\"}"), nullptr, &counts);
    EXPECT_EQ(map.entities.size(), 3u);
    for (int type = 0; type < EXCHANGE_TYPE_COUNT; ++type)
        EXPECT_EQ(counts.bytes[type], type == EXCHANGE_ENTITIES ? 3 * sizeof(ExchangeEntity) : 0u) << type;
}

TEST_F(BspSerializerTest, DamagedHeadersAreRefused)
{
    const std::string good = MapWithEntities("{\"a\" \"b\"}");
    const auto withLump = [&](int32_t offset, int32_t length)
    {
        BspBuilder bsp = BoxRoomBsp();
        bsp.setLumpPlace(BspBuilder::ENTITIES, offset, length);
        return bsp.build();
    };
    const auto size = static_cast<int32_t>(withLump(0, 0).size());
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"Empty", ""},
        {"VersionOnly", good.substr(0, 4)},
        {"ElevenBytes", good.substr(0, 11)},
        {"LumpPastTheEnd", withLump(size - 2, 3)},
        {"LumpStartingPastTheEnd", withLump(size + 1, 1)},
        {"NegativeOffset", withLump(-4, 8)},
        {"NegativeLength", withLump(124, -1)},
        {"OffsetAndLengthPast32Bits", withLump(0x7fffffff, 0x7fffffff)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.ClearRecords();
        bool loaded = true;
        Import(c.bytes, &loaded);
        EXPECT_FALSE(loaded);
        const std::string message = c.bytes.size() < 12 ? "BspImportBegin(): поврежденный заголовок в "
                                                        : "BspImportBegin(): лумп сущностей вне файла ";
        EXPECT_TRUE(Printed(message + game.file("in.bsp"))) << host.AllPrints();
    }

    // Twelve bytes with an empty lump anywhere: a map without entities. No version test.
    std::string header(12, '\0');
    header[0] = 29;
    header[4] = 'x';
    bool loaded = false;
    EXPECT_TRUE(Import(header, &loaded).entities.empty());
    EXPECT_TRUE(loaded);
    // A missing file or a folder gives false without a message.
    host.ClearRecords();
    for (const std::string& path : {game.file("none.bsp"), game.path()})
        EXPECT_FALSE(table.SI_Load(path.c_str())) << path;
    EXPECT_EQ(host.AllPrints(), "");
}

// The world's lumps 1 to 14 follow the header without gaps, byte for byte, whatever order and places
// the world's file gave them; the entity lump comes last and ends with its zero.
TEST_F(BspSerializerTest, ExportCopiesTheWorldsLumpsBehindTheHeader)
{
    struct Case
    {
        const char* name;
        BspBuilder bsp;
    };
    BspBuilder reversed = BoxRoomBsp();
    std::reverse(reversed.storedOrder.begin(), reversed.storedOrder.end());
    reversed.visibility = "\x01\x02\x03";
    BspBuilder sharing = reversed;
    sharing.visibility.clear();
    sharing.setLumpPlace(BspBuilder::VISIBILITY, 124, 0);
    sharing.setLumpPlace(BspBuilder::CLIPNODES, 124, 0);
    sharing.entities = "{\"classname\" \"worldspawn\"}";
    const Case cases[] = {
        {"BoxRoom", BoxRoomBsp()},
        {"LumpsStoredInReverse", reversed},
        {"OutOfOrderWithZeroLengthLumpsSharingAnOffset", sharing},
        {"HullOnly", HullOnlyBsp()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReWorldHandle world = SelectWorld(c.bsp);
        ExchangeMap map;
        AddPlaced(map, {{"classname", "worldspawn"}}, Vector());
        ASSERT_TRUE(Export(map));
        const MapFile out(game.read("out.bsp"));
        int32_t next = 124;
        for (int lump = 1; lump < 15; ++lump)
        {
            EXPECT_EQ(out.offsets[lump], next) << "lump " << lump;
            EXPECT_EQ(out.Lump(lump), c.bsp.lumpBytes(BspBuilder::Lump(lump))) << "lump " << lump;
            next += out.lengths[lump];
        }
        const std::string entities = "{\n\"origin\" \"0.000000 0.000000 0.000000\"\n\t\"classname\" "
                                     "\"worldspawn\"\n}\n" +
                                     std::string(1, '\0');
        EXPECT_EQ(out.offsets[0], next);
        EXPECT_EQ(out.Lump(0), entities);
        EXPECT_EQ(out.bytes.size(), size_t(next) + entities.size());

        // The file loads as a world again and imports the same entities.
        game.write("maps/again.bsp", out.bytes);
        ReWorldHandle again = engine->RE_LoadWorld(game.file("maps/again.bsp").c_str());
        EXPECT_NE(again, nullptr);
        engine->RE_FreeWorld(again);
        EXPECT_EQ(
            EntitiesOf(Import(out.bytes)),
            (std::vector<Pairs>{{{"origin", "0.000000 0.000000 0.000000"}, {"classname", "worldspawn"}}}));
        engine->RE_FreeWorld(world);
    }
}

// Every entity leaves with exactly one origin: where its render record places it, less the offset a
// submodel moved it by.
TEST_F(BspSerializerTest, EachEntityCarriesOneOriginFromItsPlacement)
{
    ReWorldHandle world = SelectWorld(BoxRoomBsp());
    ExchangeMap map;
    AddPlaced(map, {{"classname", "worldspawn"}, {"wad", ""}, {"message", "Комната"}}, Vector());
    AddPlaced(map, {{"classname", "func_door"}, {"model", "*1"}}, Vector(20, 40.5f, -8), Vector(16, 32, 0));
    AddPlaced(map, {{"classname", "light"}, {"ORIGIN", ""}, {"_light", "255 255 128 200"}}, Vector(1, 2, 3));
    AddPlaced(map, {{"origin", "9 9 9"}, {"classname", "info_player_start"}, {"angle", ""}},
              Vector(-1, 0, 0.25f));
    ASSERT_TRUE(Export(map));
    EXPECT_EQ(MapFile(game.read("out.bsp")).Lump(0), "{\n"
                                                     "\"origin\" \"0.000000 0.000000 0.000000\"\n"
                                                     "\t\"classname\" \"worldspawn\"\n"
                                                     "\t\"message\" \"Комната\"\n"
                                                     "}\n"
                                                     "{\n"
                                                     "\"origin\" \"4.000000 8.500000 -8.000000\"\n"
                                                     "\t\"classname\" \"func_door\"\n"
                                                     "\t\"model\" \"*1\"\n"
                                                     "}\n"
                                                     "{\n"
                                                     "\t\"classname\" \"light\"\n"
                                                     "\t\"ORIGIN\" \"1.000000 2.000000 3.000000\"\n"
                                                     "\t\"_light\" \"255 255 128 200\"\n"
                                                     "}\n"
                                                     "{\n"
                                                     "\t\"origin\" \"-1.000000 0.000000 0.250000\"\n"
                                                     "\t\"classname\" \"info_player_start\"\n"
                                                     "}\n" +
                                                         std::string(1, '\0'));
    // The host's pairs are read, never written.
    EXPECT_STREQ(map.entities[2].pairs[1].value, "");
    EXPECT_STREQ(map.entities[3].pairs[0].value, "9 9 9");
    engine->RE_FreeWorld(world);
}

// A quote or a line end in a key or value would end the quoted text early for every reader: that pair
// is left out with a message, the rest of the entity stays.
TEST_F(BspSerializerTest, PairsTheLumpCannotQuoteAreLeftOut)
{
    ReWorldHandle world = SelectWorld(BoxRoomBsp());
    ExchangeMap map;
    AddPlaced(map,
              {{"classname", "info_target"},
               {"message", "say \"hi\""},
               {"two\nlines", "x"},
               {"target", "a\rb"},
               {"targetname", "kept"}},
              Vector());
    ASSERT_TRUE(Export(map));
    EXPECT_EQ(EntitiesOf(Import(game.read("out.bsp"))),
              (std::vector<Pairs>{{{"origin", "0.000000 0.000000 0.000000"},
                                   {"classname", "info_target"},
                                   {"targetname", "kept"}}}));
    for (const char* key : {"message", "two\nlines", "target"})
        EXPECT_TRUE(Printed(std::string("BspExportEntities(): пара \"") + key +
                            "\" сущности 0 содержит кавычку или конец строки и пропущена"))
            << host.AllPrints();
    engine->RE_FreeWorld(world);
}

// Only a document whose world came from a compiled map can be exported: otherwise the message and no
// file.
TEST_F(BspSerializerTest, NoCurrentWorldNoFile)
{
    const std::function<void()> states[] = {
        [] {},
        [this]
        {
            const qte_re_game_s record = Game("Half-Life");
            engine->RE_SetGame(&record);
        },
        [this] { engine->RE_FreeWorld(SelectWorld(BoxRoomBsp())); },
    };
    for (const std::function<void()>& state : states)
    {
        host.ClearRecords();
        state();
        ExchangeMap map;
        AddPlaced(map, {{"classname", "worldspawn"}}, Vector());
        EXPECT_FALSE(Export(map));
        EXPECT_TRUE(Printed("Сохранение в BSP возможно только для документов импортированных из BSP"));
        EXPECT_FALSE(game.exists("out.bsp"));
        EXPECT_FALSE(game.exists("out.bsp.tmp"));
    }
}

// A write cut short by the file size limit fails as a whole: the old map stays and the failure is
// reported. The child process takes the limit, so the test process keeps its own.
TEST_F(BspSerializerTest, WriteCutShortKeepsTheOldFile)
{
    ReWorldHandle world = SelectWorld(BoxRoomBsp());
    game.write("out.bsp", "old map");
    ExchangeMap map;
    AddPlaced(map, {{"classname", "worldspawn"}}, Vector());
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = Export(map);
        const bool reported =
            Printed("Не удалось записать файл " + game.file("out.bsp") + ", прежний файл сохранён\n");
        _exit(!written && reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut write was not reported";
    EXPECT_EQ(game.read("out.bsp"), "old map");
    EXPECT_FALSE(game.exists("out.bsp.tmp"));

    // Without the limit the same map is written.
    ASSERT_TRUE(Export(map));
    EXPECT_GT(game.read("out.bsp").size(), 200u);
    engine->RE_FreeWorld(world);
}
} // namespace
