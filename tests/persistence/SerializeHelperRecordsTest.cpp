// Damaged record streams, as a faulty plug-in could hand them over: every bad record is refused
// without reading outside what it was given.

#include "persistence/SerializeHelper.h"

#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/DocLoaderThread.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "persistence/RecentFiles.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/RecordedProgress.h"
#include "tests/support/StreamSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Two cubes of six four-point faces (faces 0-5 and 6-11), one entity record holding a door class and
// one light, two groups.
struct DamagedMap
{
    // Every face points at the shared quad array, so a case that damages one face's points gives
    // that face its own static array instead of editing quad. Each cube's brush record names its
    // six faces starting at cube × 6, with -1 in its other two fields.
    DamagedMap()
    {
        for (int cube = 0; cube < 2; ++cube)
        {
            for (int f = 0; f < 6; ++f)
            {
                ExchangeFace face{};
                face.pointCount = 4;
                face.points = quad;
                QTE_BoundedCopy(face.texture.texture, sizeof(face.texture.texture), "WALL");
                faces.push_back(face);
            }
            brushes.push_back({cube * 6, 6, -1, -1});
        }
        // The pair array is cleared first, so key and value hold zeros past the copied text.
        for (ExchangeKeyValue& pair : pairs)
            pair = {};
        QTE_BoundedCopy(pairs[0].key, 256, "classname");
        QTE_BoundedCopy(pairs[0].value, 256, "light");
        // The single entity record uses the one pair. Together with the world entity, it makes the
        // 2 entities an intact load counts.
        entities.push_back({-1, pairs, 1, nullptr});
        // Two groups, each recording its own index and having no parent.
        for (int g = 0; g < 2; ++g)
        {
            ExchangeGroup group{};
            QTE_BoundedCopy(group.name, sizeof(group.name), "G");
            group.ownIndex = g;
            group.parent = -1;
            groups.push_back(group);
        }
    }

    // Points the four streams at these vectors. A stream is a pointer plus a byte length (record
    // count × record size), so the map must outlive the load and no vector may grow afterwards.
    void Into(StreamSerializer& serializer)
    {
        auto stream = [](auto& records) {
            return QTE_RecordStream{records.data(), uint32_t(records.size() * sizeof(records[0]))};
        };
        serializer.streams.streams[EXCHANGE_FACES] = stream(faces);
        serializer.streams.streams[EXCHANGE_BRUSHES] = stream(brushes);
        serializer.streams.streams[EXCHANGE_ENTITIES] = stream(entities);
        serializer.streams.streams[EXCHANGE_GROUPS] = stream(groups);
    }

    // All twelve faces share these four points.
    Vector quad[4] = {Vector(0, 0, 0), Vector(0, 16, 0), Vector(16, 16, 0), Vector(16, 0, 0)};
    std::vector<ExchangeFace> faces;
    std::vector<ExchangeBrush> brushes;
    ExchangeKeyValue pairs[1];
    std::vector<ExchangeEntity> entities;
    std::vector<ExchangeGroup> groups;
};

// Adds one for each document object classified as a brush, since the bool converts to 0 or 1.
int CountBrushes(QTE_Document* document)
{
    int count = 0;
    for (QTE_SelectableObject* object : document->m_Objects)
        count += object->Classify() == SO_BRUSH;
    return count;
}

// Returns the first brush in object order, or nullptr when the document holds none.
QTE_BrushObject* FirstBrush(QTE_Document* document)
{
    for (QTE_SelectableObject* object : document->m_Objects)
        if (object->Classify() == SO_BRUSH)
            return static_cast<QTE_BrushObject*>(object);
    return nullptr;
}

struct DamageCase
{
    const char* name;
    std::function<void(DamagedMap&)> damage;
    // brushesLeft and entitiesLeft are the counts expected after a load that succeeds despite the
    // damage.
    int brushesLeft;
    int entitiesLeft; // the world entity included
};

class DamagedStreamsTest : public ::testing::TestWithParam<DamageCase>
{
protected:
    ~DamagedStreamsTest() override { QTE_ClearRecentFiles(); }
    MapDocumentFixture maps;
};

// Each case damages a fresh map and loads it through the stream serializer. The load must still
// succeed, with only the damaged record or link left out.
TEST_P(DamagedStreamsTest, BadRecordsAreSkipped)
{
    DamagedMap map;
    GetParam().damage(map);
    StreamSerializer plugin;
    map.Into(plugin);
    auto document = maps.NewDocument();
    ASSERT_TRUE(document->LoadFromFile("damaged.streams", &plugin));
    EXPECT_EQ(CountBrushes(document.get()), GetParam().brushesLeft);
    EXPECT_EQ(static_cast<int>(document->m_Entities.count), GetParam().entitiesLeft);
    // Whatever stayed is consistent: parents hold their members, indices name existing lists.
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        // A group index must be -1 or name a loaded group. A brush's entity index may only be -1
        // or 0, since the map has one entity record.
        EXPECT_GE(object->m_iGroupIndex, -1);
        EXPECT_LT(object->m_iGroupIndex, static_cast<int32_t>(document->m_Groups.count));
        if (object->Classify() == SO_BRUSH)
        {
            auto* brush = static_cast<QTE_BrushObject*>(object);
            EXPECT_GE(brush->m_iEntity, -1);
            EXPECT_LT(brush->m_iEntity, 1);
        }
    }
    // Two groups allow at most two steps up a parent chain, so a third step means a loop survived
    // the load.
    for (QTE_ObjectGroup* group : document->m_Groups)
    {
        // Every chain of parents ends.
        int steps = 0;
        for (QTE_ObjectGroup* parent = group->m_pParentGroup; parent; parent = parent->m_pParentGroup)
            ASSERT_LT(++steps, 3);
    }
}

// Faces 0-5 belong to brush 0 and faces 6-11 to brush 1, so a bad face costs only the brush that
// owns it. A bad entity, group or parent index loses only that link, and the object stays.
const DamageCase DAMAGE_CASES[] = {
    {"Intact", [](DamagedMap&) {}, 2, 2},
    {"NegativePointCount", [](DamagedMap& m) { m.faces[0].pointCount = -5; }, 1, 2},
    {"TwoPoints", [](DamagedMap& m) { m.faces[6].pointCount = 2; }, 1, 2},
    {"PointsMissing", [](DamagedMap& m) { m.faces[7].points = nullptr; }, 1, 2},
    {"PolygonOfTwoPoints",
     [](DamagedMap& m)
     {
         // A face count of -1 makes brush 0 one polygon built from face 0, which here has only two
         // points.
         m.faces[0].pointCount = 2;
         m.brushes[0] = {0, -1, -1, -1};
     },
     1, 2},
    {"PolygonOfPlaneOnly",
     [](DamagedMap& m)
     {
         // The same single polygon with no points, leaving only its plane fields, which are zero.
         m.faces[0].pointCount = 0;
         m.brushes[0] = {0, -1, -1, -1};
     },
     1, 2},
    {"PlanesLeavingThreeFaces",
     [](DamagedMap& m)
     {
         // Three planes meeting at a corner enclose nothing; the other three have no normal.
         const Vector planes[3][3] = {{Vector(16, 0, 0), Vector(16, 1, 0), Vector(16, 0, 1)},
                                      {Vector(0, 16, 0), Vector(1, 16, 0), Vector(0, 16, 1)},
                                      {Vector(0, 0, 16), Vector(1, 0, 16), Vector(0, 1, 16)}};
         // Brush 0's faces lose their points, so only their plane points remain. Faces 0-2 get the
         // planes x = 16, y = 16 and z = 16, and faces 3-5 get three equal points.
         for (int f = 0; f < 6; ++f)
         {
             m.faces[f].pointCount = 0;
             m.faces[f].points = nullptr;
             for (int p = 0; p < 3; ++p)
                 m.faces[f].planePoints[p] = f < 3 ? planes[f][p] : Vector(0, 0, 0);
         }
     },
     1, 2},
    {"PointNotANumber",
     [](DamagedMap& m)
     {
         // Static, so the array stays valid after the lambda returns and through the load.
         static Vector points[4] = {Vector(0, 0, 0), Vector(0, NAN, 0), Vector(16, 16, 0), Vector(16, 0, 0)};
         m.faces[6].points = points;
     },
     1, 2},
    {"PointAtInfinity",
     [](DamagedMap& m)
     {
         static Vector points[4] = {Vector(0, 0, 0), Vector(0, 16, 0), Vector(INFINITY, 16, 0),
                                    Vector(16, 0, 0)};
         m.faces[0].points = points;
     },
     1, 2},
    {"PointBeyondEveryWorld",
     [](DamagedMap& m)
     {
         // Finite, but its plane's cross product overflows into a normal that is not a number.
         static Vector points[4] = {Vector(0, 0, 0), Vector(0, 6.3e33f, 0), Vector(16, 16, 0),
                                    Vector(16, 0, 0)};
         m.faces[6].points = points;
     },
     1, 2},
    {"FirstFaceOutside", [](DamagedMap& m) { m.brushes[1].firstFace = 1000; }, 1, 2},
    {"FirstFaceNegative", [](DamagedMap& m) { m.brushes[1].firstFace = -3; }, 1, 2},
    {"FaceCountPastTheEnd", [](DamagedMap& m) { m.brushes[1].faceCount = INT_MAX; }, 1, 2},
    {"FaceCountZero", [](DamagedMap& m) { m.brushes[1].faceCount = 0; }, 1, 2},
    {"FaceCountBelowMinusOne", [](DamagedMap& m) { m.brushes[1].faceCount = -7; }, 1, 2},
    {"FaceSharedByTwoBrushes", [](DamagedMap& m) { m.brushes[1].firstFace = 3; }, 1, 2},
    {"PolygonSharedWithABrush",
     [](DamagedMap& m) {
         // Brush 1 becomes a single polygon made from face 2, which brush 0 already uses.
         m.brushes[1] = {2, -1, -1, -1};
     },
     1, 2},
    {"EntityIndexOutside", [](DamagedMap& m) { m.brushes[0].entity = 99; }, 2, 2},
    {"EntityIndexNegative", [](DamagedMap& m) { m.brushes[0].entity = -40; }, 2, 2},
    {"GroupIndexOutside", [](DamagedMap& m) { m.brushes[0].group = 7; }, 2, 2},
    {"EntityGroupIndexOutside", [](DamagedMap& m) { m.entities[0].group = INT_MIN; }, 2, 2},
    {"NegativePairCount", [](DamagedMap& m) { m.entities[0].pairCount = -1; }, 2, 1},
    {"PairsMissing",
     [](DamagedMap& m)
     {
         // A null pair array with a huge count must drop the entity instead of reading a million
         // pairs.
         m.entities[0].pairs = nullptr;
         m.entities[0].pairCount = 1000000;
     },
     2, 1},
    {"KeyWithoutItsZero", [](DamagedMap& m) { memset(m.pairs[0].key, 'k', sizeof(m.pairs[0].key)); }, 2, 2},
    {"ParentGroupOutside", [](DamagedMap& m) { m.groups[0].parent = 5; }, 2, 2},
    {"ParentGroupItself", [](DamagedMap& m) { m.groups[1].parent = 1; }, 2, 2},
    {"ParentGroupsInALoop",
     [](DamagedMap& m)
     {
         // Group 0 sits under 1 and 1 under 0. LoopedGroupsKeepTheFirstLink shows which link
         // survives.
         m.groups[0].parent = 1;
         m.groups[1].parent = 0;
     },
     2, 2},
    {"MemberOfEntityAndGroup",
     [](DamagedMap& m)
     {
         // Brush 0 claims entity 0 and group 1 at once. ABrushInAnEntityStaysOutOfGroups shows
         // which one wins.
         m.brushes[0].entity = 0;
         m.brushes[0].group = 1;
     },
     2, 2},
    {"NameWithoutItsZero", [](DamagedMap& m) { memset(m.groups[0].name, 'n', sizeof(m.groups[0].name)); }, 2,
     2},
    {"TextureNameWithoutItsZero",
     [](DamagedMap& m) { memset(m.faces[0].texture.texture, 't', sizeof(m.faces[0].texture.texture)); }, 2,
     2},
};

// Names each instance after its case, so a failure reports the damage by name.
INSTANTIATE_TEST_SUITE_P(Records, DamagedStreamsTest, ::testing::ValuesIn(DAMAGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class BrokenStreamTest : public ::testing::Test
{
protected:
    ~BrokenStreamTest() override { QTE_ClearRecentFiles(); }
    MapDocumentFixture maps;
};

// Cutting 3 bytes leaves the brush stream short of a whole number of records. That fails the
// entire load, not just one record.
TEST_F(BrokenStreamTest, AStreamOfPartRecordsFailsTheLoad)
{
    DamagedMap map;
    StreamSerializer plugin;
    map.Into(plugin);
    plugin.streams.streams[EXCHANGE_BRUSHES].bytes -= 3;
    auto document = maps.NewDocument();
    // Marked modified beforehand, so the check below shows the failed load did not mark the
    // document saved.
    document->m_iModified = DOC_MODIFIED;
    EXPECT_FALSE(document->LoadFromFile("broken.streams", &plugin));
    // The caller discards the document; it is neither marked saved nor given the path.
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
    EXPECT_EQ(document->m_szPath[0], '\0');
    EXPECT_TRUE(QTE_RecentFiles().empty());
}

TEST_F(BrokenStreamTest, AShortMapInformationRecordFailsTheLoad)
{
    StreamSerializer plugin;
    // A map-information stream of 100 zero bytes, too short for its record, must fail the load.
    char shortRecord[100] = {};
    plugin.streams.streams[EXCHANGE_MAP_INFO] = {shortRecord, sizeof(shortRecord)};
    auto document = maps.NewDocument();
    EXPECT_FALSE(document->LoadFromFile("broken.streams", &plugin));
}

// One terrain brush of six flat sides; the top one carries a 1-cell grid.
struct DamagedTerrain
{
    // All six faces share a flat 16-unit square at z = 0 with resolution 1 and no grid data. Face
    // 0 alone gets resolution 2 with 9 vertices, 9 texture coordinates and 24 indices, counts the
    // intact load below accepts.
    DamagedTerrain()
    {
        for (int f = 0; f < 6; ++f)
        {
            ExchangeTerrainFace face{};
            const Vector corners[4] = {Vector(0, 16, 0), Vector(16, 16, 0), Vector(16, 0, 0),
                                       Vector(0, 0, 0)};
            memcpy(face.corners, corners, sizeof(corners));
            face.resolution = 1;
            faces.push_back(face);
        }
        faces[0].resolution = 2;
        faces[0].vertices = vertices;
        faces[0].vertexCount = 9;
        faces[0].texCoords = texCoords;
        faces[0].texCoordCount = 9;
        faces[0].indices = indices;
        faces[0].indexCount = 24;
        // Indices cycle through 0-8, so each names one of the 9 vertices. IndexPastTheGrid sets
        // one of them to 9.
        for (int i = 0; i < 24; ++i)
            indices[i] = static_cast<uint16_t>(i % 9);
        // One terrain brush over faces 0-5.
        brushes.push_back({0, 6, -1});
    }
    void Into(StreamSerializer& serializer)
    {
        serializer.streams.streams[EXCHANGE_TERRAIN_FACES] = {
            faces.data(), uint32_t(faces.size() * sizeof(ExchangeTerrainFace))};
        serializer.streams.streams[EXCHANGE_TERRAIN_BRUSHES] = {
            brushes.data(), uint32_t(brushes.size() * sizeof(ExchangeTerrainBrush))};
    }

    Vector vertices[9];
    float texCoords[9][2] = {};
    uint16_t indices[24] = {};
    std::vector<ExchangeTerrainFace> faces;
    std::vector<ExchangeTerrainBrush> brushes;
};

// Each damage hits one record of a fresh terrain. The load still succeeds, but the terrain brush
// is left out. The intact load first shows these records otherwise give exactly one terrain brush.
TEST_F(BrokenStreamTest, BadTerrainRecordsAreSkipped)
{
    const std::pair<const char*, std::function<void(DamagedTerrain&)>> damages[] = {
        {"IndexPastTheGrid", [](DamagedTerrain& t) { t.indices[5] = 9; }},
        {"ResolutionOutOfRange", [](DamagedTerrain& t) { t.faces[0].resolution = 300; }},
        {"VertexCountOffTheGrid", [](DamagedTerrain& t) { t.faces[0].vertexCount = 8; }},
        {"NegativeIndexCount", [](DamagedTerrain& t) { t.faces[0].indexCount = -24; }},
        {"VerticesMissing", [](DamagedTerrain& t) { t.faces[0].vertices = nullptr; }},
        {"VertexNotANumber", [](DamagedTerrain& t) { t.vertices[4].z = NAN; }},
        {"VertexBeyondEveryWorld", [](DamagedTerrain& t) { t.vertices[4].x = -6.3e33f; }},
        {"CornerAtInfinity", [](DamagedTerrain& t) { t.faces[2].corners[1].y = INFINITY; }},
        {"CornerNotANumber", [](DamagedTerrain& t) { t.faces[3].corners[0].x = NAN; }},
        {"CornerBeyondEveryWorld", [](DamagedTerrain& t) { t.faces[5].corners[3].z = 6.3e33f; }},
        {"HugeCount", [](DamagedTerrain& t) { t.faces[0].texCoordCount = INT_MAX; }},
        {"FirstFaceOutside", [](DamagedTerrain& t) { t.brushes[0].firstFace = 3; }},
        {"FewerThanSixFaces", [](DamagedTerrain& t) { t.brushes[0].faceCount = 5; }},
        {"FaceCountPastTheEnd", [](DamagedTerrain& t) { t.brushes[0].faceCount = INT_MAX; }},
    };
    {
        DamagedTerrain intact;
        StreamSerializer plugin;
        intact.Into(plugin);
        auto document = maps.NewDocument();
        ASSERT_TRUE(document->LoadFromFile("terrain.streams", &plugin));
        EXPECT_EQ(document->m_TerrainBrushes.count, 1u);
    }
    // FirstFaceOutside at 3 would need faces 3-8 of six, and FewerThanSixFaces gives a terrain
    // brush only 5 faces.
    for (const auto& [name, damage] : damages)
    {
        SCOPED_TRACE(name);
        DamagedTerrain terrain;
        damage(terrain);
        StreamSerializer plugin;
        terrain.Into(plugin);
        auto document = maps.NewDocument();
        ASSERT_TRUE(document->LoadFromFile("terrain.streams", &plugin));
        EXPECT_EQ(document->m_TerrainBrushes.count, 0u);
    }
}

// Group 0 takes 1 as its parent first. Group 1 taking 0 would close the loop, so that link is
// dropped: group 1 ends at top level with index -1, and brush 0 stays in group 0.
TEST_F(BrokenStreamTest, LoopedGroupsKeepTheFirstLink)
{
    DamagedMap map;
    map.groups[0].parent = 1;
    map.groups[1].parent = 0;
    map.brushes[0].group = 0;
    StreamSerializer plugin;
    map.Into(plugin);
    auto document = maps.NewDocument();
    ASSERT_TRUE(document->LoadFromFile("looped.streams", &plugin));
    QTE_ObjectGroup* first = document->m_Groups[0];
    QTE_ObjectGroup* second = document->m_Groups[1];
    EXPECT_EQ(first->m_pParentGroup, second);
    EXPECT_EQ(second->m_pParentGroup, nullptr);
    EXPECT_EQ(second->m_iGroupIndex, -1);
    EXPECT_EQ(FirstBrush(document.get())->m_pParentGroup, first);
}

// The entity link wins. The brush's parent is the entity at m_Entities[1], since index 0 is the
// world, and group 1 gets no members.
TEST_F(BrokenStreamTest, ABrushInAnEntityStaysOutOfGroups)
{
    DamagedMap map;
    map.brushes[0].entity = 0;
    map.brushes[0].group = 1;
    StreamSerializer plugin;
    map.Into(plugin);
    auto document = maps.NewDocument();
    ASSERT_TRUE(document->LoadFromFile("member.streams", &plugin));
    QTE_BrushObject* brush = FirstBrush(document.get());
    QTE_Entity* entity = document->m_Entities[1];
    EXPECT_EQ(brush->m_pParentGroup, entity);
    EXPECT_EQ(brush->m_iGroupIndex, -1);
    EXPECT_EQ(document->m_Groups[1]->m_Objects.count, 0u);
}
} // namespace

// Every progress run a load begins is ended, skipped records and broken streams alike, and the load's
// end closes the progress window.
TEST_F(BrokenStreamTest, EveryProgressRunEndsAndTheLoadClosesTheWindow)
{
    QTE_DocLoaderThread relay;
    RecordedProgress progress;
    struct Case
    {
        const char* name;
        std::function<void(DamagedMap&, StreamSerializer&)> damage;
        bool loads;
    };
    // A face count of 99 from face 6 runs past the 12 faces, so brush 1 is skipped. A negative
    // pair count skips the entity, and cutting the group stream fails the whole load.
    const Case cases[] = {
        {"whole", [](DamagedMap&, StreamSerializer&) {}, true},
        {"skipped brush", [](DamagedMap& m, StreamSerializer&) { m.brushes[1].faceCount = 99; }, true},
        {"skipped entity", [](DamagedMap& m, StreamSerializer&) { m.entities[0].pairCount = -1; }, true},
        {"broken groups",
         [](DamagedMap&, StreamSerializer& s) { s.streams.streams[EXCHANGE_GROUPS].bytes -= 3; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DamagedMap map;
        StreamSerializer plugin;
        map.Into(plugin);
        c.damage(map, plugin);
        progress.Lines().clear();
        auto document = maps.NewDocument();
        EXPECT_EQ(document->LoadFromFile("runs.streams", &plugin), c.loads);

        const std::vector<std::string>& lines = progress.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "close");
        // Any line other than "end", "close" or one starting with "step " begins a run. Counting
        // those up and "end" down must stay within 0 and 1, so runs never overlap, and the count
        // must be back at 0 by the closing "close".
        int open = 0;
        for (const std::string& line : lines)
        {
            if (line == "end")
                --open;
            else if (line != "close" && line.rfind("step ", 0) != 0)
                ++open;
            EXPECT_GE(open, 0) << line;
            EXPECT_LE(open, 1) << line;
        }
        EXPECT_EQ(open, 0);
    }
}
