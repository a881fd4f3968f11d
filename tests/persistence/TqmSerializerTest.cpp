/*
 * Tests the TQM map serializer end to end. Saves of known records are compared byte for byte with
 * files assembled by TqmBuilder, those files are loaded back through a RecordingSink, and damaged,
 * mis-signed or unwritable files must be refused. SmallMapFile is the reference file for the
 * SmallMap records, and most damage cases replace one chunk or one directory entry of it.
 * Wireframe colours travel outside the record streams, through the access object that TestColours
 * installs for the fixture's lifetime. Messages land in conlog.txt under the directory
 * AppDirectoryScope provides, and several tests compare that log exactly.
 */
#include "persistence/TqmSerializer.h"

#include "persistence/RecordStreams.h"
#include "persistence/WireframeColours.h"
#include "tests/persistence/MapStreams.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextCount.h"
#include "tests/support/TqmBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>

namespace
{
// Stands for the document's brushes and terrain brushes: colours to save, and what a load applied.
class TestColours : public QTE_WireframeColourAccess
{
public:
    // Installs this object as the process-wide colour access, so saves collect from it and loads
    // apply to it. The destructor clears the access before the object is gone.
    TestColours() { QTE_SetWireframeColourAccess(this); }
    ~TestColours() { QTE_SetWireframeColourAccess(nullptr); }

    std::vector<QTE_WireframeColour> Collect(QTE_Document*) override { return saved; }
    void Apply(QTE_Document*, const std::vector<QTE_WireframeColour>& colours) override
    {
        applied.insert(applied.end(), colours.begin(), colours.end());
    }

    // Written as the colours chunk of SmallMapFile: for each entry, two ints followed by three
    // floats of colour.
    std::vector<QTE_WireframeColour> saved = {{0, 0, Vector(1, 0, 0)}, {0, 1, Vector(0, 0.5f, 1)}};
    // Accumulates across loads, so an empty vector after a refused load shows that no colour was
    // applied.
    std::vector<QTE_WireframeColour> applied;
};

// Builds the 420-byte map information record. It holds two ints (8 bytes), the source text in 256,
// the edit time (4), 24 zero bytes, four rows of six floats (96) and eight ints (32): 8 + 256 + 4
// + 24 + 96 + 32 = 420.
ByteWriter MapInfoBytes(int32_t size, const std::string& source, int32_t editTime)
{
    ByteWriter out;
    TqmBuilder::Ints(out, {size, 0});
    // The text field covers bytes 8 to 263, which is why the copy test below zeroes byte 8 + 255.
    TqmBuilder::Text(out, source, 256);
    TqmBuilder::Ints(out, {editTime});
    out.writeZeros(24);
    for (int i = 0; i < 4; ++i)
        TqmBuilder::Floats(out, {10.0f * i, 20.0f * i, 30.0f * i, 45.0f + i, 0, 90.0f - i});
    TqmBuilder::Ints(out, {0, 1, 2, 3, 1, 5, 5, 5});
    return out;
}

// The file the small map must give, byte by byte, in the chunk order 2, 0, 1, 5, 4, 9, 10, 13, 11, 12,
// 14, 3, 8, 15.
TqmBuilder SmallMapFile()
{
    ByteWriter points, faces, brushes, pairs, entities, terrainBrushes, vertices, normals, texCoords, indices,
        terrainFaces, groups, colours;
    // Seven points as 21 floats. Face 0 uses points 0 to 2 and face 1 uses points 3 to 6.
    TqmBuilder::Floats(points, {0, 0, 0, 64, 0, 0, 0, 64, 0, 0, 0, 64, 64, 0, 64, 64, 64, 64, 0, 64, 64});
    TqmBuilder::Face(faces, 0, 3, "AAATRIGGER");
    TqmBuilder::Face(faces, 3, 4, WINDOWS_1251_TEXTURE, 8);
    // One brush: judging by the damage cases below, first face 0, two faces, group 0 and entity
    // -1.
    TqmBuilder::Ints(brushes, {0, 2, 0, -1});
    TqmBuilder::Pair(pairs, "classname", "worldspawn");
    // A value given as escaped bytes, which must be saved and loaded exactly as they stand.
    TqmBuilder::Pair(pairs, "message", "\xCF\xF0\xE8\xE2\xE5\xF2");
    TqmBuilder::Pair(pairs, "classname", "light");
    TqmBuilder::Pair(pairs, "origin", "16 32 48");
    // Two entities, each given as first pair, pair count and group: pairs 0 to 1 with no group,
    // and pairs 2 to 3 in group 0.
    TqmBuilder::Ints(entities, {0, 2, -1, 2, 2, 0});
    // One terrain brush: first terrain face 0, one face, no group.
    TqmBuilder::Ints(terrainBrushes, {0, 1, -1});
    // Four vertices, four normals, four texture coordinate pairs and six 16-bit indices form two
    // triangles, 0-1-2 and 0-2-3.
    TqmBuilder::Floats(vertices, {0, 0, 0, 64, 0, 8, 64, 64, 16, 0, 64, 24});
    TqmBuilder::Floats(normals, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    TqmBuilder::Floats(texCoords, {0, 0, 1, 0, 1, 1, 0, 1});
    for (uint16_t index : {0, 1, 2, 0, 2, 3})
        indices.write(index);
    // Resolution 1. The firsts and counts run through vertices, texture coordinates, normals and
    // indices, as the TerrainXPastTheEnd cases rely on.
    TqmBuilder::TerrainFace(terrainFaces, 1, {0, 0, 0, 0}, {4, 4, 4, 6}, "GRASS");
    TqmBuilder::Group(groups, "Группа", 0, 1, {0.5f, 0.25f, 1.0f}, -1);
    TqmBuilder::Ints(colours, {0, 0});
    TqmBuilder::Floats(colours, {1, 0, 0});
    TqmBuilder::Ints(colours, {0, 1});
    TqmBuilder::Floats(colours, {0, 0.5f, 1});
    TqmBuilder file;
    // Chunks are added in the order the serializer writes them, not by index, because the
    // comparison is byte for byte.
    file.Chunk(2, points).Chunk(0, faces).Chunk(1, brushes).Chunk(5, pairs).Chunk(4, entities);
    file.Chunk(9, terrainBrushes)
        .Chunk(10, vertices)
        .Chunk(13, normals)
        .Chunk(11, texCoords)
        .Chunk(12, indices);
    file.Chunk(14, terrainFaces)
        .Chunk(3, groups)
        .Chunk(8, MapInfoBytes(420, "С нуля", 1234))
        .Chunk(15, colours);
    return file;
}

// Builds the streams from the map on each call, so records a test has replaced are the ones
// written.
bool Save(QTE_TqmSerializer& serializer, const std::string& path, SmallMap& map)
{
    QTE_RecordStreams streams = map.Streams();
    return QTE_WriteRecordStreams(&serializer, path.c_str(), nullptr, streams);
}

class TqmSerializer : public testing::Test
{
protected:
    AppDirectoryScope app; // conlog.txt for the messages
    TempDir dir;
    // Declared before the serializer, so the colour access is installed before the serializer is
    // built and removed only after it is destroyed.
    TestColours colours;
    QTE_TqmSerializer serializer;
};
} // namespace

TEST_F(TqmSerializer, NamesItsFormat)
{
    EXPECT_STREQ(serializer.GetFileMask(), "*.tqm");
    EXPECT_STREQ(serializer.GetFormatName(), "Tovrin Map File");
    EXPECT_EQ(serializer.GetUID(), 0u);
    EXPECT_EQ(serializer.GetCaps(), -1);
}

TEST_F(TqmSerializer, SmallMapMatchesHandBuiltBytes)
{
    SmallMap map;
    ASSERT_TRUE(Save(serializer, dir.file("small.tqm"), map));
    const std::string written = dir.read("small.tqm");
    const std::string expected = SmallMapFile().BuildString();
    ASSERT_EQ(written.size(), expected.size());
    // A byte loop so that a failure names the first differing offset.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(written[i], expected[i]) << "first difference at byte " << i;
    // The caller's record now says its size; nothing is left beside the map.
    EXPECT_EQ(map.mapInfo.size, 420);
    // No .tmp file may remain beside the map after a successful save.
    EXPECT_FALSE(dir.exists("small.tqm.tmp"));
}

TEST_F(TqmSerializer, EmptyMapHasEmptyChunksAtTheirPositions)
{
    // No colours, so chunk 15 comes out empty.
    colours.saved.clear();
    ExchangeKeyValue world[1] = {};
    strcpy(world[0].key, "classname");
    strcpy(world[0].value, "worldspawn");
    // The only entity holds the worldspawn pair. Every other stream is left unset.
    ExchangeEntity entity = {-1, world, 1, nullptr};
    ExchangeMapInfo info = {};
    QTE_RecordStreams streams;
    streams.streams[EXCHANGE_ENTITIES] = {&entity, sizeof(entity)};
    streams.streams[EXCHANGE_MAP_INFO] = {&info, sizeof(info)};
    ASSERT_TRUE(QTE_WriteRecordStreams(&serializer, dir.file("empty.tqm").c_str(), nullptr, streams));

    ByteWriter pairs, entities;
    TqmBuilder::Pair(pairs, "classname", "worldspawn");
    // One entity: pair 0, one pair, group -1.
    TqmBuilder::Ints(entities, {0, 1, -1});
    TqmBuilder expected;
    // Unset streams still take their positions as empty chunks, in the same order as in a full
    // map.
    expected.EmptyChunk(2).EmptyChunk(0).EmptyChunk(1).Chunk(5, pairs).Chunk(4, entities);
    for (int index : {9, 10, 13, 11, 12, 14, 3})
        expected.EmptyChunk(index);
    // The map information of this map is all zero apart from its size.
    ByteWriter infoBytes;
    TqmBuilder::Ints(infoBytes, {420});
    infoBytes.writeZeros(416);
    // Chunk 8 is the 420-byte record: 4 bytes of size followed by 416 zeros.
    expected.Chunk(8, infoBytes).EmptyChunk(15);
    EXPECT_EQ(dir.read("empty.tqm"), expected.BuildString());
}

// A map many write blocks long, saved twice by one serializer and then a small map: each file holds
// exactly its records' bytes, whatever block boundary a record crosses and whatever an earlier save
// left in the serializer.
TEST_F(TqmSerializer, LargeMapsMatchTheirBytesSaveAfterSave)
{
    colours.saved.clear();
    constexpr int FACES = 3000; // about a megabyte of face records
    std::vector<Vector> points;
    // Reserved up front because each face keeps a pointer into this vector. A reallocation in
    // push_back would leave the earlier faces pointing at freed memory.
    points.reserve(FACES * 3);
    std::vector<ExchangeFace> faces(FACES);
    ByteWriter pointBytes, faceBytes, brushBytes;
    for (int f = 0; f < FACES; ++f)
    {
        ExchangeFace& face = faces[f];
        // Points at where this face's three points are about to be appended.
        face.points = points.data() + points.size();
        face.pointCount = 3;
        for (int p = 0; p < 3; ++p)
        {
            points.push_back(
                Vector(static_cast<float>(f), static_cast<float>(p), -0.5f * static_cast<float>(f)));
            TqmBuilder::Floats(pointBytes, {points.back().x, points.back().y, points.back().z});
        }
        const std::string name = "WALL" + std::to_string(f);
        strcpy(face.texture.texture, name.c_str());
        face.texture.lightmapScale = 16;
        face.texture.uAxis[0] = 1;
        face.texture.vAxis[1] = -1;
        face.texture.uShift = static_cast<float>(f) * 0.25f;
        face.texture.uScale = face.texture.vScale = 1;
        // The builder writes the same face record: first point f*3, three points, the face's name
        // and its u shift.
        TqmBuilder::Face(faceBytes, f * 3, 3, name, face.texture.uShift);
    }
    std::vector<ExchangeBrush> brushes;
    // One brush per six faces, 500 in all, with the last field cycling through -1 to 5.
    for (int b = 0; b < FACES / 6; ++b)
    {
        brushes.push_back({b * 6, 6, -1, b % 7 - 1});
        TqmBuilder::Ints(brushBytes, {b * 6, 6, -1, b % 7 - 1});
    }
    TqmBuilder expected;
    expected.Chunk(2, pointBytes).Chunk(0, faceBytes).Chunk(1, brushBytes);
    // Every other chunk is present but empty, in its usual position.
    for (int index : {5, 4, 9, 10, 13, 11, 12, 14, 3, 8, 15})
        expected.EmptyChunk(index);

    QTE_RecordStreams streams;
    streams.streams[EXCHANGE_FACES] = {faces.data(),
                                       static_cast<uint32_t>(faces.size() * sizeof(ExchangeFace))};
    streams.streams[EXCHANGE_BRUSHES] = {brushes.data(),
                                         static_cast<uint32_t>(brushes.size() * sizeof(ExchangeBrush))};
    // Saving twice with one serializer shows that nothing left over from the first save reaches
    // the second file.
    for (int save = 0; save < 2; ++save)
    {
        ASSERT_TRUE(QTE_WriteRecordStreams(&serializer, dir.file("large.tqm").c_str(), nullptr, streams));
        const std::string written = dir.read("large.tqm");
        const std::string wanted = expected.BuildString();
        // More than a megabyte ensures the records cross many write block boundaries.
        ASSERT_GT(written.size(), 1000000u);
        ASSERT_EQ(written.size(), wanted.size()) << save;
        // Comparing with == keeps a failure from printing megabytes. std::mismatch reports the
        // first differing byte instead.
        EXPECT_TRUE(written == wanted)
            << "save " << save << ": first difference at byte "
            << std::mismatch(written.begin(), written.end(), wanted.begin()).first - written.begin();
    }
    // Restores the two colours SmallMapFile expects, then checks a small save made after the large
    // ones.
    colours.saved = {{0, 0, Vector(1, 0, 0)}, {0, 1, Vector(0, 0.5f, 1)}};
    SmallMap map;
    ASSERT_TRUE(Save(serializer, dir.file("small.tqm"), map));
    EXPECT_EQ(dir.read("small.tqm"), SmallMapFile().BuildString());
}

TEST_F(TqmSerializer, EveryRecordTypeComesBack)
{
    SmallMap map;
    ASSERT_TRUE(Save(serializer, dir.file("round.tqm"), map));
    RecordingSink sink;
    // The sink must receive types 0, 2, 1, 5, 4, 3, 6, the order the read driver asks for them.
    ASSERT_TRUE(sink.Load(&serializer, dir.file("round.tqm").c_str()));
    EXPECT_EQ(sink.calls, (std::vector<int>{0, 2, 1, 5, 4, 3, 6}));

    ASSERT_EQ(sink.faces.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(sink.faces[i].pointCount, map.faces[i].pointCount);
        EXPECT_EQ(memcmp(&sink.faces[i].texture, &map.faces[i].texture, sizeof(ExchangeTextureBlock)), 0)
            << i;
        // Loaded faces carry no texture coordinates, so only the points and the texture block are
        // compared.
        EXPECT_EQ(sink.faces[i].texCoords, nullptr);
        ASSERT_EQ(sink.facePoints[i].size(), static_cast<size_t>(map.faces[i].pointCount));
        for (int p = 0; p < map.faces[i].pointCount; ++p)
            EXPECT_EQ(memcmp(&sink.facePoints[i][p], &map.faces[i].points[p], sizeof(Vector)), 0);
    }
    // Windows-1251 bytes are kept as read.
    EXPECT_EQ(std::string(sink.faces[1].texture.texture), WINDOWS_1251_TEXTURE);

    ASSERT_EQ(sink.brushes.size(), 1u);
    EXPECT_EQ(memcmp(&sink.brushes[0], &map.brushes[0], sizeof(ExchangeBrush)), 0);

    ASSERT_EQ(sink.entities.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(sink.entities[i].group, map.entities[i].group);
        // A loaded entity comes back with no render data.
        EXPECT_EQ(sink.entities[i].render, nullptr);
        ASSERT_EQ(sink.entityPairs[i].size(), 2u);
        for (int p = 0; p < 2; ++p)
            EXPECT_EQ(memcmp(&sink.entityPairs[i][p], &map.entities[i].pairs[p], sizeof(ExchangeKeyValue)),
                      0);
    }

    ASSERT_EQ(sink.groups.size(), 1u);
    EXPECT_EQ(memcmp(&sink.groups[0], &map.groups[0], sizeof(ExchangeGroup)), 0);

    ASSERT_EQ(sink.terrainBrushes.size(), 1u);
    EXPECT_EQ(memcmp(&sink.terrainBrushes[0], &map.terrainBrushes[0], sizeof(ExchangeTerrainBrush)), 0);
    ASSERT_EQ(sink.terrainFaces.size(), 1u);
    const ExchangeTerrainFace& face = sink.terrainFaces[0];
    EXPECT_EQ(memcmp(face.corners, map.terrainFaces[0].corners, sizeof(face.corners)), 0);
    EXPECT_EQ(face.resolution, 1);
    EXPECT_STREQ(face.texture, "GRASS");
    // The terrain data is compared as raw bytes against the map's fixed-size arrays.
    EXPECT_EQ(memcmp(sink.terrainVertices[0].data(), map.terrainVertices, sizeof(map.terrainVertices)), 0);
    EXPECT_EQ(memcmp(sink.terrainNormals[0].data(), map.terrainNormals, sizeof(map.terrainNormals)), 0);
    EXPECT_EQ(memcmp(sink.terrainTexCoords[0].data(), map.terrainTexCoords, sizeof(map.terrainTexCoords)), 0);
    EXPECT_EQ(sink.terrainIndices[0], (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));

    ASSERT_EQ(sink.mapInfos.size(), 1u);
    EXPECT_EQ(memcmp(&sink.mapInfos[0], &map.mapInfo, sizeof(ExchangeMapInfo)), 0);

    // Both saved colours come back through Apply, not through the record streams.
    ASSERT_EQ(colours.applied.size(), 2u);
    EXPECT_EQ(colours.applied[1].kind, QTE_WIREFRAME_TERRAIN_BRUSH);
    EXPECT_FLOAT_EQ(colours.applied[1].colour.y, 0.5f);
}

TEST_F(TqmSerializer, WindowsTextSavesBackUnchanged)
{
    // Starts from the hand-built file rather than from a save, so the escaped texture and pair
    // bytes must pass through a load and a save unchanged.
    dir.write("windows.tqm", SmallMapFile().BuildString());
    RecordingSink sink;
    ASSERT_TRUE(sink.Load(&serializer, dir.file("windows.tqm").c_str()));

    // The loaded records written again give the same file.
    SmallMap map;
    // Rebinds the point and pair pointers to the sink's vectors, which stay alive until the save
    // below.
    for (int i = 0; i < 2; ++i)
    {
        map.faces[i] = sink.faces[i];
        map.faces[i].points = sink.facePoints[i].data();
        map.entities[i].pairs = sink.entityPairs[i].data();
    }
    map.groups[0] = sink.groups[0];
    map.mapInfo = sink.mapInfos[0];
    ASSERT_TRUE(Save(serializer, dir.file("again.tqm"), map));
    EXPECT_EQ(dir.read("again.tqm"), dir.read("windows.tqm"));
}

TEST_F(TqmSerializer, Version12LoadsAllButTheMapInformation)
{
    // In a version 12 file the map information, type 6, is never delivered, while every other type
    // loads as usual.
    dir.write("old.tqm", SmallMapFile().Version(12).BuildString());
    RecordingSink sink;
    ASSERT_TRUE(sink.Load(&serializer, dir.file("old.tqm").c_str()));
    EXPECT_EQ(sink.calls, (std::vector<int>{0, 2, 1, 5, 4, 3}));
    EXPECT_EQ(sink.faces.size(), 2u);
}

TEST_F(TqmSerializer, LaterVersionsReadTheSameWay)
{
    // Version 20 is read the same way, map information included.
    dir.write("new.tqm", SmallMapFile().Version(20).BuildString());
    RecordingSink sink;
    ASSERT_TRUE(sink.Load(&serializer, dir.file("new.tqm").c_str()));
    EXPECT_EQ(sink.calls, (std::vector<int>{0, 2, 1, 5, 4, 3, 6}));
}

TEST_F(TqmSerializer, WrongMagicIsRefusedWithItsMessage)
{
    // A near-miss signature and a lower-case one are both refused before anything reaches the
    // sink.
    for (const std::string& magic : {std::string("TOVQ"), std::string("tovr")})
    {
        dir.write("bad.tqm", SmallMapFile().Magic(magic).BuildString());
        RecordingSink sink;
        EXPECT_FALSE(sink.Load(&serializer, dir.file("bad.tqm").c_str()));
        EXPECT_TRUE(sink.calls.empty());
    }
    // A two-byte file is too short for the signature and gets the same message, making three lines
    // in all.
    dir.write("short.tqm", "TO");
    EXPECT_FALSE(serializer.StartDeSerializing(dir.file("short.tqm").c_str()));
    EXPECT_EQ(app.read("conlog.txt"), "QTE_TqmSerializer::StartDeSerializing(): сигнатура файла неверна!\n"
                                      "QTE_TqmSerializer::StartDeSerializing(): сигнатура файла неверна!\n"
                                      "QTE_TqmSerializer::StartDeSerializing(): сигнатура файла неверна!\n");
}

TEST_F(TqmSerializer, MissingOrEmptyFileFailsSilently)
{
    // Unlike the two-byte file, an empty or missing file fails without writing anything to the
    // log.
    dir.write("empty.tqm", "");
    EXPECT_FALSE(serializer.StartDeSerializing(dir.file("empty.tqm").c_str()));
    EXPECT_FALSE(serializer.StartDeSerializing(dir.file("missing.tqm").c_str()));
    EXPECT_EQ(app.read("conlog.txt"), "");
}

TEST_F(TqmSerializer, MapInformationCopiesAtMostWhatItsSizeTheRecordAndTheChunkHold)
{
    struct Case
    {
        const char* name;
        int32_t claimed;
        size_t chunkSize;
        size_t copied;
    };
    // Bytes copied are the claimed size clamped to 0 to 420 and to the chunk size, and the rest
    // stays zero. Claiming 12 with a 420-byte chunk copies 12 bytes, claiming 420 with a 300-byte
    // chunk copies 300, and claiming -5 copies none.
    const Case cases[] = {
        {"whole record", 420, 420, 420},          {"claims more than the record", 100000, 420, 420},
        {"claims a few bytes", 12, 420, 12},      {"claims more than the chunk", 420, 300, 300},
        {"claims a negative length", -5, 420, 0},
    };
    for (const Case& c : cases)
    {
        ByteWriter info = MapInfoBytes(c.claimed, "С нуля", 77);
        std::vector<uint8_t> bytes = info.bytes();
        // Only ever shortens the record here, since every chunk size is at most 420.
        bytes.resize(c.chunkSize);
        // Replaces chunk 8 of the reference file with the cut record.
        dir.write("info.tqm", SmallMapFile().Chunk(8, bytes).BuildString());
        RecordingSink sink;
        ASSERT_TRUE(sink.Load(&serializer, dir.file("info.tqm").c_str())) << c.name;
        ASSERT_EQ(sink.mapInfos.size(), 1u) << c.name;
        std::vector<uint8_t> expected(420, 0);
        memcpy(expected.data(), info.bytes().data(), c.copied);
        // The last byte of the text field at offset 8 is zero in the loaded record, whatever was
        // copied.
        expected[8 + 255] = 0;
        EXPECT_EQ(memcmp(&sink.mapInfos[0], expected.data(), 420), 0) << c.name;
    }
}

TEST_F(TqmSerializer, NamesGetATerminatingZero)
{
    // 300 bytes overflow every 256-byte name field. Loading must keep 255 characters plus a
    // terminating zero.
    const std::string full(300, 'A');
    ByteWriter pairs, entities, faces, groups;
    TqmBuilder::Pair(pairs, full, full);
    TqmBuilder::Ints(entities, {0, 1, -1});
    TqmBuilder::Face(faces, 0, 0, full);
    TqmBuilder::Group(groups, full, 0, 1, {1, 1, 1}, -1);
    TqmBuilder file = SmallMapFile();
    // The brush chunk is emptied because the reference brush's two faces would run past the single
    // face here. Entities are replaced together with pairs for the same reason.
    file.Chunk(5, pairs).Chunk(4, entities).Chunk(0, faces).EmptyChunk(1).Chunk(3, groups);
    dir.write("names.tqm", file.BuildString());
    RecordingSink sink;
    ASSERT_TRUE(sink.Load(&serializer, dir.file("names.tqm").c_str()));
    EXPECT_EQ(strlen(sink.entityPairs[0][0].key), 255u);
    EXPECT_EQ(strlen(sink.entityPairs[0][0].value), 255u);
    EXPECT_EQ(strlen(sink.faces[0].texture.texture), 255u);
    // strnlen is bounded by the field size, so a missing terminator cannot read past the group
    // name.
    EXPECT_EQ(strnlen(sink.groups[0].name, 256), 255u);
}

TEST_F(TqmSerializer, DamagedFilesAreRefusedWhole)
{
    // Collects whatever fill writes as the bytes of one chunk.
    auto chunk = [](const std::function<void(ByteWriter&)>& fill)
    {
        ByteWriter out;
        fill(out);
        return out.bytes();
    };
    auto terrainFace =
        [&](int32_t resolution, std::initializer_list<int32_t> firsts, std::initializer_list<int32_t> counts)
    {
        return chunk([&](ByteWriter& out)
                     { TqmBuilder::TerrainFace(out, resolution, firsts, counts, "GRASS"); });
    };
    struct Case
    {
        const char* name;
        TqmBuilder file;
    };
    // Each case damages one thing in an otherwise valid file. It may be a directory entry, a count
    // or first index that leaves its chunk, a 32-bit overflow, or a cycle of group parents.
    const Case cases[] = {
        {"HeaderCutShort", SmallMapFile().Truncate(500)},
        {"ChunkPastTheEnd", SmallMapFile().Entry(0, 780, 100000)},
        {"ChunkOffsetPastTheEnd", SmallMapFile().Entry(5, 0x7FFFFF00, 512)},
        {"ChunkEndOverflows", SmallMapFile().Entry(2, 0x7FFFFFF0, 0x7FFFFFF0)},
        {"NegativeChunkOffset", SmallMapFile().Entry(14, -4, 340)},
        {"NegativeChunkSize", SmallMapFile().Entry(15, 780, -20)},
        {"MapInfoChunkOutside", SmallMapFile().Entry(8, 780, 0x10000)},
        {"FacePointsPastTheEnd",
         SmallMapFile().Chunk(0, chunk([](ByteWriter& out) { TqmBuilder::Face(out, 5, 3, "A"); }))},
        {"FacePointCountNegative",
         SmallMapFile().Chunk(0, chunk([](ByteWriter& out) { TqmBuilder::Face(out, 0, -1, "A"); }))},
        {"FacePointRangeOverflows",
         SmallMapFile().Chunk(0, chunk([](ByteWriter& out) { TqmBuilder::Face(out, 0x7FFFFFFF, 2, "A"); }))},
        {"BrushFacesPastTheEnd", SmallMapFile().Chunk(1, chunk(
                                                             [](ByteWriter& out) {
                                                                 TqmBuilder::Ints(out, {1, 2, -1, -1});
                                                             }))},
        {"BrushPolygonPastTheEnd", SmallMapFile().Chunk(1, chunk(
                                                               [](ByteWriter& out) {
                                                                   // With a face count of -1, first face 2 is still
                                                                   // checked against the two faces.
                                                                   TqmBuilder::Ints(out, {2, -1, -1, -1});
                                                               }))},
        {"BrushFaceCountBelowMinusOne",
         SmallMapFile().Chunk(1, chunk(
                                     [](ByteWriter& out) {
                                         TqmBuilder::Ints(out, {0, -2, -1, -1});
                                     }))},
        {"BrushGroupOutside", SmallMapFile().Chunk(1, chunk(
                                                          [](ByteWriter& out) {
                                                              TqmBuilder::Ints(out, {0, 2, 1, -1});
                                                          }))},
        {"BrushEntityOutside", SmallMapFile().Chunk(1, chunk(
                                                           [](ByteWriter& out) {
                                                               TqmBuilder::Ints(out, {0, 2, -1, 2});
                                                           }))},
        {"EntityPairsPastTheEnd", SmallMapFile().Chunk(4, chunk(
                                                              [](ByteWriter& out) {
                                                                  TqmBuilder::Ints(out, {0, 2, -1, 3, 2, -1});
                                                              }))},
        {"EntityGroupOutside", SmallMapFile().Chunk(4, chunk(
                                                           [](ByteWriter& out) {
                                                               TqmBuilder::Ints(out, {0, 2, -1, 2, 2, 5});
                                                           }))},
        {"GroupParentOutside",
         SmallMapFile().Chunk(3, chunk(
                                     [](ByteWriter& out) {
                                         TqmBuilder::Group(out, "G", 0, 1, {1, 1, 1}, 1);
                                     }))},
        {"GroupParentsGoRound",
         SmallMapFile().Chunk(3, chunk(
                                     [](ByteWriter& out)
                                     {
                                         TqmBuilder::Group(out, "A", 0, 1, {1, 1, 1}, -1);
                                         TqmBuilder::Group(out, "B", 1, 1, {1, 1, 1}, 2);
                                         // B names C as its parent and C names B, a cycle even
                                         // though every index is in range.
                                         TqmBuilder::Group(out, "C", 2, 1, {1, 1, 1}, 1);
                                     }))},
        {"TerrainBrushFacesPastTheEnd", SmallMapFile().Chunk(9, chunk(
                                                                    [](ByteWriter& out) {
                                                                        TqmBuilder::Ints(out, {0, 2, -1});
                                                                    }))},
        {"TerrainBrushMoreThanSixFaces", SmallMapFile().Chunk(9, chunk(
                                                                     [](ByteWriter& out) {
                                                                         // Seven faces, more than a terrain brush may have.
                                                                         TqmBuilder::Ints(out, {0, 7, -1});
                                                                     }))},
        {"TerrainBrushGroupOutside", SmallMapFile().Chunk(9, chunk(
                                                                 [](ByteWriter& out) {
                                                                     // Group 3 when the file holds a single group.
                                                                     TqmBuilder::Ints(out, {0, 1, 3});
                                                                 }))},
        {"TerrainVerticesPastTheEnd", SmallMapFile().Chunk(14, terrainFace(1, {1, 0, 0, 0}, {4, 4, 4, 6}))},
        {"TerrainTexCoordsPastTheEnd", SmallMapFile().Chunk(14, terrainFace(1, {0, 2, 0, 0}, {4, 4, 4, 6}))},
        {"TerrainNormalsPastTheEnd", SmallMapFile().Chunk(14, terrainFace(1, {0, 0, 3, 0}, {4, 4, 4, 6}))},
        {"TerrainIndicesPastTheEnd", SmallMapFile().Chunk(14, terrainFace(1, {0, 0, 0, 1}, {4, 4, 4, 6}))},
        {"TerrainIndexPastItsVertices",
         SmallMapFile().Chunk(12, chunk(
                                      [](ByteWriter& out)
                                      {
                                          // Index 4 refers to a fifth vertex that the grid does
                                          // not have.
                                          for (uint16_t index : {0, 1, 2, 0, 2, 4})
                                              out.write(index);
                                      }))},
        {"TerrainGridNotSquareOfResolution",
         SmallMapFile().Chunk(14, terrainFace(2, {0, 0, 0, 0}, {4, 4, 4, 6}))},
        {"TerrainTexCoordsFewerThanVertices",
         SmallMapFile().Chunk(14, terrainFace(1, {0, 0, 0, 0}, {4, 3, 4, 6}))},
        {"TerrainCountNegative", SmallMapFile().Chunk(14, terrainFace(1, {0, 0, 0, 0}, {4, 4, -1, 6}))},
    };
    // Every refused load must deliver no record and apply no colour, so a damaged file is refused
    // before anything is handed on.
    for (const Case& c : cases)
    {
        dir.write("damaged.tqm", c.file.BuildString());
        RecordingSink sink;
        EXPECT_FALSE(sink.Load(&serializer, dir.file("damaged.tqm").c_str())) << c.name;
        EXPECT_TRUE(sink.calls.empty()) << c.name;
        EXPECT_TRUE(colours.applied.empty()) << c.name;
    }
    const std::string log = app.read("conlog.txt");
    // Exactly one damage message per case, counted by the word all such messages share.
    EXPECT_EQ(CountOccurrences(log, "повреждён"), std::size(cases));
    // The message names the problem.
    EXPECT_NE(log.find("цепочка родительских групп замкнута"), std::string::npos);
    EXPECT_NE(log.find("заголовок короче 780 байт"), std::string::npos);
}

TEST_F(TqmSerializer, UnwritableFolderFailsAtStartWithItsMessage)
{
    SmallMap map;
    // A missing folder fails at StartSerializing and logs exactly one line.
    EXPECT_FALSE(Save(serializer, dir.file("no/such/folder/map.tqm"), map));
    EXPECT_EQ(app.read("conlog.txt"), "QTE_TqmSerializer::StartSerializing(): ошибка открытия файла!\n");
}

TEST_F(TqmSerializer, FailedWriteKeepsTheOldFileAndReportsFailure)
{
    const std::string old = "the old map, byte for byte";
    dir.write("map.tqm", old);
    SmallMap map;
    {
        // A file size limit makes the writes fail part way, as a full disk would.
        struct FileSizeLimit
        {
            rlimit previous;
            void (*handler)(int);
            FileSizeLimit()
            {
                getrlimit(RLIMIT_FSIZE, &previous);
                // Ignoring SIGXFSZ makes an oversized write return an error instead of ending the
                // test process.
                handler = signal(SIGXFSZ, SIG_IGN);
                rlimit limit = previous;
                // The soft limit lies below the small map file's size, so the save fails part way
                // through.
                limit.rlim_cur = 1000;
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            ~FileSizeLimit()
            {
                // Restored when the inner scope ends, before the retry below.
                setrlimit(RLIMIT_FSIZE, &previous);
                signal(SIGXFSZ, handler);
            }
        } limit;
        EXPECT_FALSE(Save(serializer, dir.file("map.tqm"), map));
    }
    // The old contents survive and no .tmp file remains, while the write error is reported from
    // EndSerializing.
    EXPECT_EQ(dir.read("map.tqm"), old);
    EXPECT_FALSE(dir.exists("map.tqm.tmp"));
    EXPECT_NE(app.read("conlog.txt").find("QTE_TqmSerializer::EndSerializing(): ошибка записи файла"),
              std::string::npos);
    // The next save goes through.
    EXPECT_TRUE(Save(serializer, dir.file("map.tqm"), map));
    EXPECT_EQ(dir.read("map.tqm"), SmallMapFile().BuildString());
}
