/*
 * Imports RMF files built by RmfBuilder through the Sarvin map plug-in and checks the exchange
 * records it hands out. These are faces given by three plane points with their texture fields,
 * brushes pointing at their faces, group and entity, entities with key/value pairs, and groups
 * fetched on their own. ImportBytes resets the counts and the host's records before each import,
 * so every check sees one import only. Other tests pin what makes a load fail: headers other than
 * version 2.2, a file cut at any byte, impossible counts, unknown classes, and nesting deeper than
 * 256 groups. Each failure gives exactly one printed line and no records.
 */
#include "plugins/plugin_api/ExchangeRecords.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/ExchangeMap.h"
#include "tests/support/MapPluginTest.h"
#include "tests/support/RmfBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Object = RmfBuilder::Object;

Object Cube(float at)
{
    // The cube is a 64-unit box shifted along x by at, so the x of the first plane point tells
    // cubes apart.
    return RmfBuilder::Box({at, 0, 0}, {at + 64, 64, 64});
}

// A group record read field by field: it is packed.
struct Group
{
    std::string name;
    int32_t ownIndex;
    uint8_t visible;
    float colour[3];
    int32_t parent;
};

class SarvinImport : public MapPluginTest
{
protected:
    SarvinImport() : MapPluginTest("Sarvin", ".rmf") {}

    bool Import(const RmfBuilder& file) { return ImportBytes(file.BuildString()); }

    // Imports the bytes into map and counts, with the host's records of earlier imports cleared.
    bool ImportBytes(const std::string& bytes)
    {
        // counts restarts empty before the import fills it, and the host's earlier prints and
        // images are dropped.
        counts = ImportedCounts();
        host.ClearRecords();
        bool loaded = false;
        // loaded reports success. The tests expect map to be empty whenever the load fails.
        map = MapPluginTest::Import(bytes, &loaded, &counts);
        return loaded;
    }

    // The groups of the last file written, fetched on their own as the host fetches type 3.
    std::vector<Group> Groups()
    {
        std::vector<Group> groups;
        // Groups come from a separate load of the file, in this order: SI_Load, select
        // EXCHANGE_GROUPS, get the block, release it, then SI_EndLoad. If the load fails, the list
        // stays empty.
        if (!table->SI_Load(InputPath().c_str()))
            return groups;
        table->SI_SetDataType(EXCHANGE_GROUPS);
        DataBlock block{};
        table->SI_GetData(&block);
        // The block holds whole ExchangeGroup records, so the byte size divided by the record size
        // gives their count.
        for (uint32_t i = 0; i < block.bytes / sizeof(ExchangeGroup); ++i)
        {
            const auto* record = static_cast<const ExchangeGroup*>(block.data) + i;
            Group group;
            group.name = record->name;
            // The multi-byte fields are copied with memcpy because the packed record may leave
            // them unaligned.
            memcpy(&group.ownIndex, &record->ownIndex, sizeof(group.ownIndex));
            group.visible = record->visible;
            memcpy(group.colour, record->colour, sizeof(group.colour));
            memcpy(&group.parent, &record->parent, sizeof(group.parent));
            groups.push_back(group);
        }
        table->SI_ReleaseData(&block);
        table->SI_EndLoad();
        return groups;
    }

    // A group or entity of -1 means the brush has none, as for a solid that sits directly in the
    // world.
    void ExpectBrush(size_t index, int32_t first, int32_t count, int32_t group, int32_t entity)
    {
        ASSERT_LT(index, map.brushes.size());
        const ExchangeBrush& b = map.brushes[index];
        EXPECT_EQ(b.firstFace, first) << "brush " << index;
        EXPECT_EQ(b.faceCount, count) << "brush " << index;
        EXPECT_EQ(b.group, group) << "brush " << index;
        EXPECT_EQ(b.entity, entity) << "brush " << index;
    }

    std::vector<std::pair<std::string, std::string>> Pairs(size_t entity)
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        const ExchangeEntity& e = map.entities.at(entity);
        for (int32_t i = 0; i < e.pairCount; ++i)
            pairs.emplace_back(e.pairs[i].key, e.pairs[i].value);
        return pairs;
    }

    ExchangeMap map;
    ImportedCounts counts;
};

TEST_F(SarvinImport, OneSolidGivesSixPlaneFacesAndOneWorldBrush)
{
    RmfBuilder file;
    file.Add(RmfBuilder::Box({0, 0, 0}, {64, 32, 16}, "brick/wall_01a"));
    ASSERT_TRUE(Import(file));

    ASSERT_EQ(map.faces.size(), 6u);
    const RmfBuilder::Object box = RmfBuilder::Box({0, 0, 0}, {64, 32, 16});
    for (size_t i = 0; i < 6; ++i)
    {
        const ExchangeFace& face = map.faces[i];
        // Faces carry no vertices, normal or distance; only the three plane points describe them,
        // and these equal the builder's.
        EXPECT_EQ(face.points, nullptr);
        EXPECT_EQ(face.pointCount, 0);
        // Every face reports a lightmap scale of 16.
        EXPECT_EQ(face.texture.lightmapScale, 16);
        EXPECT_STREQ(face.texture.texture, "brick/wall_01a");
        EXPECT_EQ(face.normal, Vector());
        EXPECT_EQ(face.distance, 0.0f);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(face.planePoints[p], box.faces[i].plane[p]) << "face " << i << " point " << p;
    }
    ASSERT_EQ(map.brushes.size(), 1u);
    ExpectBrush(0, 0, 6, -1, -1);
    EXPECT_TRUE(map.entities.empty());
    // The groups block is zero bytes, so there are no group records.
    EXPECT_EQ(counts.bytes[EXCHANGE_GROUPS], 0u);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

TEST_F(SarvinImport, TextureFieldsPassAsStored)
{
    RmfBuilder::Face face = RmfBuilder::PlaneFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "DEV/GRID_A");
    face.uAxis = {0, 1, 0};
    face.uShift = 8;
    face.vAxis = {0, 0, -1};
    face.vShift = -4.5f;
    face.rotation = 30;
    face.uScale = 0.25f;
    face.vScale = 2;
    RmfBuilder file;
    // Four copies of one face make a solid. Face 3 checks that the last face read still carries
    // every stored texture field.
    file.Add(RmfBuilder::Solid({face, face, face, face}));
    ASSERT_TRUE(Import(file));
    ASSERT_EQ(map.faces.size(), 4u);
    const ExchangeTextureBlock& t = map.faces[3].texture;
    EXPECT_STREQ(t.texture, "DEV/GRID_A");
    EXPECT_EQ(Vector(t.uAxis[0], t.uAxis[1], t.uAxis[2]), Vector(0, 1, 0));
    EXPECT_EQ(Vector(t.vAxis[0], t.vAxis[1], t.vAxis[2]), Vector(0, 0, -1));
    EXPECT_EQ(t.uShift, 8);
    EXPECT_EQ(t.vShift, -4.5f);
    EXPECT_EQ(t.rotation, 30);
    EXPECT_EQ(t.uScale, 0.25f);
    EXPECT_EQ(t.vScale, 2);
}

TEST_F(SarvinImport, PointEntityGetsClassnameAndOrigin)
{
    RmfBuilder file;
    file.Add(RmfBuilder::Entity("info_player_start", {{"angle", "90"}, {"target", ""}}, {}, {1.5f, -2, 64}));
    ASSERT_TRUE(Import(file));
    ASSERT_EQ(map.entities.size(), 1u);
    // The stored pairs come first, then classname, then origin printed with six decimals, so 1.5
    // becomes 1.500000. A pair with an empty value is kept.
    const decltype(Pairs(0)) expected = {{"angle", "90"},
                                         {"target", ""},
                                         {"classname", "info_player_start"},
                                         {"origin", "1.500000 -2.000000 64.000000"}};
    EXPECT_EQ(Pairs(0), expected);
    EXPECT_EQ(map.entities[0].group, -1);
    // A point entity holds no solids, so it adds no brush.
    EXPECT_EQ(map.entities[0].render, nullptr);
    EXPECT_TRUE(map.brushes.empty());
}

TEST_F(SarvinImport, EmptyStringIsEmptyTextAndTheNextFieldIsInStep)
{
    RmfBuilder file;
    file.Add(RmfBuilder::Entity("light", {{"", "x"}, {"_light", "255 255 128 200"}}));
    ASSERT_TRUE(Import(file));
    const auto pairs = Pairs(0);
    // The two stored pairs are followed by classname and origin, as for any point entity.
    ASSERT_EQ(pairs.size(), 4u);
    // An empty key reads as empty text, and the next pair still lines up, so the field after it
    // was read in step.
    EXPECT_EQ(pairs[0], std::make_pair(std::string(), std::string("x")));
    EXPECT_EQ(pairs[1], std::make_pair(std::string("_light"), std::string("255 255 128 200")));
}

TEST_F(SarvinImport, GroupsEntitiesAndSolidsKeepTheirIndices)
{
    // Three groups deep, a brush entity with two solids inside the middle group, point entities.
    Object inner = RmfBuilder::Group({Cube(0)}, 255, 128, 0);
    Object door = RmfBuilder::Entity("func_door", {{"speed", "100"}}, {Cube(100), Cube(200)});
    Object middle = RmfBuilder::Group({std::move(inner), std::move(door)}, 1, 2, 3);
    Object outer = RmfBuilder::Group({std::move(middle), Cube(300)});
    RmfBuilder file;
    file.Visgroups(3)
        .Add(RmfBuilder::Entity("info_player_start", {}, {}, {0, 0, 8}))
        .Add(std::move(outer))
        .Add(Cube(400))
        .Add(RmfBuilder::Entity("light", {{"_light", "255 255 255 200"}}));
    ASSERT_TRUE(Import(file));

    // Five cubes of six faces each give 30 faces and 5 brushes.
    ASSERT_EQ(map.faces.size(), 30u);
    ASSERT_EQ(map.brushes.size(), 5u);
    // Solids in the order the world lists them: the grouped cube, the door's two, the outer cube, the
    // world's cube.
    ExpectBrush(0, 0, 6, 2, -1);
    // The door's solids point at entity 1, since the player start is entity 0. They have no group,
    // though the door sits inside the middle group.
    ExpectBrush(1, 6, 6, -1, 1);
    ExpectBrush(2, 12, 6, -1, 1);
    // The outer group's own cube belongs to group 0, the outermost.
    ExpectBrush(3, 18, 6, 0, -1);
    ExpectBrush(4, 24, 6, -1, -1);
    // Face 6 is the door's first cube at x 100, and face 24 is the world's cube at x 400.
    EXPECT_EQ(map.faces[6].planePoints[0].x, 100.0f);
    EXPECT_EQ(map.faces[24].planePoints[0].x, 400.0f);

    ASSERT_EQ(map.entities.size(), 3u);
    EXPECT_EQ(Pairs(0).back().first, "origin");
    const decltype(Pairs(0)) door_pairs = {{"speed", "100"}, {"classname", "func_door"}};
    EXPECT_EQ(Pairs(1), door_pairs);
    EXPECT_EQ(Pairs(2)[1].second, "light");

    const std::vector<Group> groups = Groups();
    ASSERT_EQ(groups.size(), 3u);
    // Each group's parent is the one that encloses it: the outer group 0 has none, the middle
    // group 1 sits in 0, and the inner group 2 sits in 1.
    const int32_t parents[] = {-1, 0, 1};
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(groups[i].name, "Ололо");
        EXPECT_EQ(groups[i].ownIndex, i);
        EXPECT_EQ(groups[i].visible, 1);
        EXPECT_EQ(groups[i].parent, parents[i]);
    }
    // The inner group's colour 255, 128, 0 arrives as floats.
    EXPECT_EQ(groups[2].colour[0], 255.0f);
    EXPECT_EQ(groups[2].colour[1], 128.0f);
    EXPECT_EQ(groups[2].colour[2], 0.0f);
    EXPECT_EQ(groups[1].colour[2], 3.0f);
}

// Another version or no RMF at all is refused with one line, so that no empty map is taken for the file.
TEST_F(SarvinImport, OnlyThe22HeaderIsRead)
{
    struct Case
    {
        float version;
        const char* magic;
        const char* line;
    } cases[] = {
        {0.8f, "RMF", "RMF версии 0.8, загрузчик читает только версию 2.2"},
        {1.6f, "RMF", "RMF версии 1.6, загрузчик читает только версию 2.2"},
        {1.8f, "RMF", "RMF версии 1.8, загрузчик читает только версию 2.2"},
        {2.1f, "RMF", "RMF версии 2.1, загрузчик читает только версию 2.2"},
        {2.2f, "VMF", "не файл RMF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        RmfBuilder file;
        file.Version(c.version).Add(Cube(0));
        std::string bytes = file.BuildString();
        // Bytes 4 to 6 follow the version float and hold the magic; putting VMF there makes the
        // file not RMF at all.
        bytes.replace(4, 3, c.magic);
        EXPECT_FALSE(ImportBytes(bytes));
        ASSERT_EQ(host.prints.size(), 1u) << host.AllPrints();
        // The line starts with the file's path, followed by " - " and the reason.
        EXPECT_NE(host.prints[0].find(InputPath() + " - " + c.line), std::string::npos) << host.prints[0];
    }
    RmfBuilder file;
    file.Add(Cube(0));
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(map.brushes.size(), 1u);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
    // A file that does not exist fails SI_Load.
    EXPECT_FALSE(table->SI_Load(dir.file("missing.rmf").c_str()));
}

TEST_F(SarvinImport, VerticesOfAnyCountAreReadOverAndThePlanePointsUsed)
{
    std::vector<RmfBuilder::Face> faces;
    for (int vertices : {3, 4, 17, 32})
    {
        RmfBuilder::Face face = RmfBuilder::PlaneFace({float(vertices), 0, 0}, {0, 1, 0}, {0, 0, 1}, "x");
        // The vertex counts 3, 4, 17 and 32 are read past, and each face keeps its own plane
        // points, as the x of 3 and 32 show.
        face.vertexCount = vertices;
        faces.push_back(face);
    }
    RmfBuilder file;
    file.Add(RmfBuilder::Solid(faces)).Add(Cube(0));
    ASSERT_TRUE(Import(file));
    ASSERT_EQ(map.faces.size(), 10u);
    EXPECT_EQ(map.faces[0].planePoints[0].x, 3.0f);
    EXPECT_EQ(map.faces[3].planePoints[0].x, 32.0f);
    EXPECT_EQ(map.faces[3].planePoints[2], Vector(0, 0, 1));
    // The cube after the solid starts at face 4, which shows that the reader skipped every vertex
    // by the right amount.
    ExpectBrush(1, 4, 6, -1, -1);
}

TEST_F(SarvinImport, WorldKeysAndWhatFollowsThemAreIgnored)
{
    RmfBuilder file;
    file.Add(Cube(0)).WorldKey("wad", "/half-life/valve/halflife.wad").WorldKey("skyname", "desert");
    // A paths section ("PATH" marker and a count) and camera data as later editors write them.
    std::vector<uint8_t> tail = {'P', 'A', 'T', 'H', 1, 0, 0, 0};
    tail.resize(tail.size() + 200, 0x7f);
    file.Tail(tail);
    // The world keys give no entity, and the tail after them prints nothing.
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(map.brushes.size(), 1u);
    EXPECT_TRUE(map.entities.empty());
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

TEST_F(SarvinImport, TextureEndsAtItsZeroAndLongValuesStayWhole)
{
    Object box = Cube(0);
    box.faces[0].textureTail = "GARBAGE-AFTER-THE-NAME";
    box.faces[1].texture = std::string(300, 'T'); // no zero within the 256 bytes
    const std::string value(250, 'v');
    const std::string key(40, 'k');
    RmfBuilder file;
    file.Add(std::move(box)).Add(RmfBuilder::Entity("info_target", {{key, value}}));
    ASSERT_TRUE(Import(file));
    // The name ends at its zero, so the bytes after it are dropped; the face keeps its own
    // texture, AAATRIGGER.
    EXPECT_STREQ(map.faces[0].texture.texture, "AAATRIGGER");
    // With no zero, the name is cut to 255 bytes, leaving room for the terminator.
    EXPECT_EQ(std::string(map.faces[1].texture.texture), std::string(255, 'T'));
    // A 40-byte key and a 250-byte value pass whole.
    EXPECT_EQ(Pairs(0)[0], std::make_pair(key, value));
}

// A file read in part is no map: cut at any byte, the load fails with one line and hands nothing out.
TEST_F(SarvinImport, AFileCutAtAnyByteFailsTheLoad)
{
    RmfBuilder file;
    file.Visgroups(1)
        .Add(Cube(0))
        .Add(RmfBuilder::Group({Cube(100), RmfBuilder::Entity("info_target", {{"targetname", "t"}})}))
        .Add(RmfBuilder::Entity("func_wall", {{"rendermode", "4"}}, {Cube(200)}))
        .WorldKey("mapversion", "220");
    const std::string whole = file.BuildString();
    // Every prefix is tried, from zero bytes up to one byte short of the whole file.
    for (size_t size = 0; size < whole.size(); ++size)
    {
        ASSERT_FALSE(ImportBytes(whole.substr(0, size))) << size;
        EXPECT_TRUE(map.faces.empty()) << size;
        EXPECT_TRUE(map.brushes.empty()) << size;
        EXPECT_TRUE(map.entities.empty()) << size;
        EXPECT_EQ(host.prints.size(), 1u) << size;
    }
    ASSERT_TRUE(ImportBytes(whole));
    EXPECT_EQ(map.brushes.size(), 3u);
    EXPECT_EQ(map.entities.size(), 2u);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

// Each case spoils one field of a sound file; the read stops there with one line naming the byte, and
// the load fails without handing out the cube read before it.
TEST_F(SarvinImport, ImpossibleCountsUnknownClassesAndDeepNestingFailTheLoad)
{
    struct Case
    {
        const char* name;
        void (*spoil)(RmfBuilder& file);
    };
    // Each spoiler adds a good cube before the damage, so the empty brush list shows that records
    // read before the failure are not handed out.
    const Case cases[] = {
        {"objects", [](RmfBuilder& f) { f.Add(Cube(0)).StoredObjectCount(0x7fffffff); }},
        {"negative objects", [](RmfBuilder& f) { f.Add(Cube(0)).StoredObjectCount(-1); }},
        {"faces",
         [](RmfBuilder& f)
         {
             Object box = Cube(100);
             box.storedCount = 0x7fffffff;
             f.Add(Cube(0)).Add(std::move(box));
         }},
        {"vertices",
         [](RmfBuilder& f)
         {
             Object box = Cube(100);
             box.faces[2].storedVertexCount = 0x7fffffff;
             f.Add(Cube(0)).Add(std::move(box));
         }},
        {"keys",
         [](RmfBuilder& f)
         {
             Object entity = RmfBuilder::Entity("info_target", {{"a", "b"}});
             entity.storedKeyCount = 0x7fffffff;
             f.Add(Cube(0)).Add(std::move(entity));
         }},
        {"entity solids",
         [](RmfBuilder& f)
         {
             Object entity = RmfBuilder::Entity("func_wall", {}, {Cube(100)});
             entity.storedCount = -5;
             f.Add(Cube(0)).Add(std::move(entity));
         }},
        {"group children",
         [](RmfBuilder& f)
         {
             Object group = RmfBuilder::Group({Cube(100)});
             group.storedCount = 0x7fffffff;
             f.Add(Cube(0)).Add(std::move(group));
         }},
        {"unknown class",
         [](RmfBuilder& f)
         {
             Object odd = Cube(100);
             // A class name the reader does not know stops the read, even with a good cube after
             // it.
             odd.className = "CMapDisplacement";
             f.Add(Cube(0)).Add(std::move(odd)).Add(Cube(200));
         }},
        {"groups 100000 deep", [](RmfBuilder& f) { f.Add(Cube(0)).AddNested(100000, Cube(100)); }},
    };
    for (const Case& c : cases)
    {
        RmfBuilder file;
        c.spoil(file);
        EXPECT_FALSE(Import(file)) << c.name;
        EXPECT_TRUE(map.brushes.empty()) << c.name;
        EXPECT_TRUE(map.faces.empty()) << c.name;
        ASSERT_EQ(host.prints.size(), 1u) << c.name << ": " << host.AllPrints();
        EXPECT_NE(host.prints[0].find("остановлено на байте"), std::string::npos) << host.prints[0];
    }
}

TEST_F(SarvinImport, GroupsNestUpTo256Deep)
{
    RmfBuilder file;
    file.AddNested(256, Cube(0));
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(map.brushes.size(), 1u);
    // 256 nested groups take the indices 0 to 255, and the cube sits in the innermost, 255.
    EXPECT_EQ(map.brushes[0].group, 255);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();

    RmfBuilder deeper;
    // One level more than 256 fails the load with one line.
    deeper.AddNested(257, Cube(0));
    EXPECT_FALSE(Import(deeper));
    EXPECT_TRUE(map.brushes.empty());
    EXPECT_EQ(host.prints.size(), 1u);
}

TEST_F(SarvinImport, SolidWithoutFacesGivesNoBrush)
{
    RmfBuilder file;
    file.Add(RmfBuilder::Solid({})).Add(Cube(0));
    ASSERT_TRUE(Import(file));
    ASSERT_EQ(map.brushes.size(), 1u);
    // The faceless solid gives no brush, so the cube is brush 0 and starts at face 0.
    ExpectBrush(0, 0, 6, -1, -1);
}
} // namespace
