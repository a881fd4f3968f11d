/*
 * Checks that documents survive saving and loading. RoundTrip saves to map.tqm with the serializer
 * chosen by extension and loads the file into a fresh document, and the tests then compare
 * brushes, entities, groups, terrain and the statistics record object by object. PluginMap builds
 * face, brush and entity records the way a plug-in hands them over, and LoadStreams feeds them
 * through a StreamSerializer. Single-polygon records become pyramids shaped by the import-options
 * hook, which tests set before a load and reset to nullptr after it. A successful load adds a
 * recent-files entry, and the fixture clears that list on teardown.
 */
#include "persistence/SerializeHelper.h"

#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "document/StatManager.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "persistence/GeomImportOptions.h"
#include "persistence/RecentFiles.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/StreamSerializer.h"
#include "tests/support/TqmBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Copies the key/value pairs in stored order, so two entities compare equal only with the same
// keys in the same order.
std::vector<std::pair<std::string, std::string>> KeysOf(const QTE_Entity* entity)
{
    std::vector<std::pair<std::string, std::string>> keys;
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
        keys.emplace_back(key.key, key.value);
    return keys;
}

void ExpectSameVector(const Vector& a, const Vector& b)
{
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
}

// Faces are matched by position and vertices one by one. Texture info is compared with memcmp, so
// every byte must match. Each loaded face must point back at the loaded brush, not the saved one.
void ExpectSameBrush(QTE_BrushObject* saved, QTE_BrushObject* loaded)
{
    ASSERT_EQ(saved->m_Faces.count, loaded->m_Faces.count);
    for (uint32_t f = 0; f < saved->m_Faces.count; ++f)
    {
        const QTE_MapFace* a = saved->m_Faces[f];
        const QTE_MapFace* b = loaded->m_Faces[f];
        ASSERT_EQ(a->m_iVertexCount, b->m_iVertexCount);
        for (int v = 0; v < a->m_iVertexCount; ++v)
            ExpectSameVector(a->m_pVertices[v], b->m_pVertices[v]);
        EXPECT_EQ(0, memcmp(&a->m_TexInfo, &b->m_TexInfo, sizeof(a->m_TexInfo))) << "face " << f;
        EXPECT_EQ(b->m_pOwner, loaded);
    }
    ExpectSameVector(saved->m_vColor, loaded->m_vColor);
    ExpectSameVector(saved->m_Bounds.mins, loaded->m_Bounds.mins);
    ExpectSameVector(saved->m_Bounds.maxs, loaded->m_Bounds.maxs);
}

class SerializeHelperTest : public ::testing::Test
{
protected:
    ~SerializeHelperTest() override { QTE_ClearRecentFiles(); }

    // Saves the document to map.tqm and loads it into a new one.
    std::unique_ptr<QTE_Document> RoundTrip(QTE_Document* document)
    {
        // Kept in the fixture, so tests can compare it with the loaded document's path and the
        // recent-files entry.
        path = maps.dir.file("map.tqm");
        // With no serializer given, the .tqm extension picks one, both here and for the load
        // below.
        EXPECT_TRUE(document->SaveToFile(path.c_str(), nullptr));
        auto loaded = maps.NewDocument();
        EXPECT_TRUE(loaded->LoadFromFile(path.c_str(), nullptr));
        return loaded;
    }

    // Loads the serializer's streams into a new map.
    std::unique_ptr<QTE_Document> LoadStreams(StreamSerializer& streams, bool expectRead = true)
    {
        auto document = maps.NewDocument();
        // expectRead lets a test expect a refused load. The document is returned either way.
        EXPECT_EQ(expectRead, document->LoadFromFile("plugin.streams", &streams));
        return document;
    }

    MapDocumentFixture maps;
    std::string path;
};

TEST_F(SerializeHelperTest, MapComesBackObjectByObject)
{
    auto document = maps.NewDocument();
    QTE_Document* doc = document.get();
    // Face 2 gets non-default shift, scale, rotation and lightmap scale, so the byte-for-byte
    // texture check covers those fields.
    QTE_BrushObject* plain = MapDocumentFixture::AddBox(doc, Vector(0, 0, 0), Vector(64, 32, 16), "BRICK");
    plain->m_Faces[2]->m_TexInfo.uShift = 12.5f;
    plain->m_Faces[2]->m_TexInfo.vScale = 0.25f;
    plain->m_Faces[2]->m_TexInfo.rotation = 30.0f;
    plain->m_Faces[2]->m_TexInfo.lightmapScale = 8;
    QTE_BrushObject* doorLeft =
        MapDocumentFixture::AddBox(doc, Vector(100, 0, 0), Vector(108, 64, 96), "DOOR");
    QTE_BrushObject* doorRight =
        MapDocumentFixture::AddBox(doc, Vector(108, 0, 0), Vector(116, 64, 96), "DOOR");
    QTE_BrushObject* grouped =
        MapDocumentFixture::AddBox(doc, Vector(-64, -64, 0), Vector(-32, -32, 32), "CRATE");
    QTE_BrushObject* inner =
        MapDocumentFixture::AddBox(doc, Vector(-128, -64, 0), Vector(-96, -32, 32), "CRATE");
    plain->m_vColor = Vector(0.25f, 0.5f, 0.75f);

    // Both sides of each door link are set by hand, because the checks below expect the load to
    // restore the entity's member list and each brush's parent.
    QTE_Entity* door = MapDocumentFixture::AddEntity(doc, "func_door", Vector(0, 0, 0));
    door->SetKeyValue(door->FindKey("speed"), "250");
    for (QTE_BrushObject* brush : {doorLeft, doorRight})
    {
        door->AddObject(brush);
        brush->m_pParentGroup = door;
    }
    QTE_Entity* light = MapDocumentFixture::AddEntity(doc, "light", Vector(32, -48, 80));
    light->SetKeyValue(light->FindKey("light"), "300");
    // The game defines no such class. An empty health value is appended, so an empty value must
    // come back too.
    QTE_Entity* stranger = MapDocumentFixture::AddEntity(doc, "monster_unknown", Vector(8, 8, 8));
    stranger->AppendKey("classname", "monster_unknown", nullptr);
    stranger->AppendKey("health", "", nullptr);

    // outer holds a brush and nested, and nested holds a brush and the light entity and is hidden.
    // That tests nesting, mixed members, visibility and non-ASCII names in one round trip.
    QTE_ObjectGroup* outer = MapDocumentFixture::AddGroup(doc, "Снаружи", nullptr, {grouped});
    QTE_ObjectGroup* nested = MapDocumentFixture::AddGroup(doc, "Внутри", outer, {inner, light});
    nested->m_bVisible = false;

    // The statistics record carries a non-ASCII source and an edit time. Both must come back
    // unchanged.
    QTE_BoundedCopy(doc->m_pStatManager->m_Record.source, sizeof(doc->m_pStatManager->m_Record.source),
                    "Тест");
    doc->m_pStatManager->m_Record.editTime = 123456;

    auto loaded = RoundTrip(doc);
    QTE_Document* back = loaded.get();

    // Brushes come back in the order they were added, so after[1] and after[2] are the door's,
    // after[3] is grouped and after[4] is inner.
    std::vector<QTE_BrushObject*> before = MapDocumentFixture::BrushesOf(doc);
    std::vector<QTE_BrushObject*> after = MapDocumentFixture::BrushesOf(back);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        ExpectSameBrush(before[i], after[i]);

    // The world entity and the three others, in list order.
    ASSERT_EQ(back->m_Entities.count, 4u);
    EXPECT_EQ(back->m_Entities[0], back->m_pWorldspawn);
    QTE_Entity* doorBack = back->m_Entities[1];
    EXPECT_STREQ(doorBack->m_szClassName, "func_door");
    EXPECT_EQ(KeysOf(doorBack), KeysOf(door));
    ASSERT_EQ(doorBack->m_Objects.count, 2u);
    EXPECT_EQ(doorBack->m_Objects[0], after[1]);
    EXPECT_EQ(doorBack->m_Objects[1], after[2]);
    EXPECT_EQ(after[1]->m_pParentGroup, doorBack);
    EXPECT_EQ(doorBack->PointKind(), QTE_Entity::BRUSH_ENTITY);

    QTE_Entity* lightBack = back->m_Entities[2];
    EXPECT_STREQ(lightBack->m_szClassName, "light");
    EXPECT_EQ(KeysOf(lightBack), KeysOf(light));
    ExpectSameVector(lightBack->BoundsCentre(), Vector(32, -48, 80));

    // A class the game does not define keeps its one "classname" key.
    QTE_Entity* strangerBack = back->m_Entities[3];
    EXPECT_EQ(strangerBack->m_pClass, nullptr);
    EXPECT_EQ(KeysOf(strangerBack), KeysOf(stranger));

    ASSERT_EQ(back->m_Groups.count, 2u);
    QTE_ObjectGroup* outerBack = back->m_Groups[0];
    QTE_ObjectGroup* nestedBack = back->m_Groups[1];
    EXPECT_STREQ(outerBack->m_szName, "Снаружи");
    EXPECT_STREQ(nestedBack->m_szName, "Внутри");
    EXPECT_FALSE(nestedBack->m_bVisible);
    EXPECT_EQ(nestedBack->m_pParentGroup, outerBack);
    EXPECT_EQ(outerBack->m_pParentGroup, nullptr);
    ASSERT_EQ(outerBack->m_Objects.count, 2u);
    EXPECT_EQ(outerBack->m_Objects[0], after[3]);
    EXPECT_EQ(outerBack->m_Objects[1], nestedBack);
    ASSERT_EQ(nestedBack->m_Objects.count, 2u);
    EXPECT_EQ(nestedBack->m_Objects[0], after[4]);
    EXPECT_EQ(nestedBack->m_Objects[1], lightBack);
    EXPECT_EQ(lightBack->m_pParentGroup, nestedBack);

    EXPECT_STREQ(back->m_pStatManager->m_Record.source, "Тест");
    EXPECT_EQ(back->m_pStatManager->m_Record.editTime, 123456);

    // After the round trip both documents are unmodified and the loaded one carries the path. Only
    // the load added a recent entry, and it stores identity 0 for the .tqm serializer chosen by
    // extension.
    EXPECT_EQ(back->m_iModified, DOC_UNMODIFIED);
    EXPECT_STREQ(back->m_szPath, path.c_str());
    EXPECT_EQ(doc->m_iModified, DOC_UNMODIFIED);
    ASSERT_EQ(QTE_RecentFiles().size(), 1u);
    EXPECT_EQ(QTE_RecentFiles()[0].path, path);
    EXPECT_EQ(QTE_RecentFiles()[0].serializerUid, 0u);
    // Counted once, at the end of the load.
    EXPECT_EQ(back->m_iBrushCount, 5);
    EXPECT_EQ(back->m_iEntityCount, 4);
}

// A 64-unit terrain box whose top carries a 4 × 4 grid with one raised vertex.
QTE_TerrainBrush* AddTerrain(QTE_Document* document)
{
    // Each of the six faces is a 64-unit square at its own height: 64 for face 0, f for the
    // others. Face 0 gets resolution 4, texture coordinates, one grid vertex raised by 24 and a
    // shading colour per grid vertex. The faces get the document only after the brush is added,
    // and bounds are recomputed last, once every face exists.
    auto* terrain = new QTE_TerrainBrush;
    for (int f = 0; f < QTE_TerrainBrush::FACE_COUNT; ++f)
    {
        auto* face = new QTE_TerrainFace(terrain);
        float z = f == 0 ? 64.0f : static_cast<float>(f);
        const Vector corners[4] = {Vector(0, 64, z), Vector(64, 64, z), Vector(64, 0, z), Vector(0, 0, z)};
        face->SetCorners(corners, true);
        face->m_pTexture = document->m_pCurrentTexture;
        terrain->m_pFaces[f] = face;
    }
    QTE_TerrainFace* top = terrain->m_pFaces[0];
    top->SetResolution(4);
    top->BuildTexCoords();
    top->m_GridVertices[7].z += 24.0f;
    for (uint32_t v = 0; v < top->m_GridVertices.count; ++v)
        top->m_ShadingColors.push_back(Vector(0.1f * (v % 10), 0.5f, 1.0f));
    document->AddTerrainBrush(terrain);
    for (QTE_TerrainFace* face : terrain->m_pFaces)
        face->m_pDocument = document;
    terrain->RecalcBounds();
    terrain->m_vColor = Vector(0.125f, 0.25f, 0.5f);
    return terrain;
}

// A red box sits beside the terrain, so the two colours must come back separately. The terrain is
// the only member of its group.
TEST_F(SerializeHelperTest, TerrainComesBackWithItsGridAndColour)
{
    auto document = maps.NewDocument();
    QTE_TerrainBrush* terrain = AddTerrain(document.get());
    QTE_ObjectGroup* group = MapDocumentFixture::AddGroup(document.get(), "Рельеф", nullptr, {terrain});
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8))->m_vColor = Vector(1, 0, 0);

    auto loaded = RoundTrip(document.get());
    ASSERT_EQ(loaded->m_TerrainBrushes.count, 1u);
    auto* back = static_cast<QTE_TerrainBrush*>(loaded->m_TerrainBrushes[0]);
    ExpectSameVector(back->m_vColor, terrain->m_vColor);
    ExpectSameVector(MapDocumentFixture::BrushesOf(loaded.get())[0]->m_vColor, Vector(1, 0, 0));
    ExpectSameVector(back->m_Bounds.maxs, terrain->m_Bounds.maxs);
    ASSERT_EQ(loaded->m_Groups.count, 1u);
    EXPECT_EQ(back->m_pParentGroup, loaded->m_Groups[0]);
    EXPECT_STREQ(loaded->m_Groups[0]->m_szName, group->m_szName);
    // For every face: owner, resolution, corners, grid vertices, shading colours, texture
    // coordinates and indices must match, and the loaded face must pass IsConsistent.
    for (int f = 0; f < QTE_TerrainBrush::FACE_COUNT; ++f)
    {
        const QTE_TerrainFace* a = terrain->m_pFaces[f];
        const QTE_TerrainFace* b = back->m_pFaces[f];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_pOwner, back);
        EXPECT_EQ(b->m_iResolution, a->m_iResolution);
        for (int c = 0; c < 4; ++c)
            ExpectSameVector(b->m_vCorners[c], a->m_vCorners[c]);
        ASSERT_EQ(b->m_GridVertices.count, a->m_GridVertices.count);
        for (uint32_t v = 0; v < a->m_GridVertices.count; ++v)
        {
            ExpectSameVector(b->m_GridVertices[v], a->m_GridVertices[v]);
            ExpectSameVector(b->m_ShadingColors[v], a->m_ShadingColors[v]);
            EXPECT_FLOAT_EQ(b->m_TexCoords[v].x, a->m_TexCoords[v].x);
            EXPECT_FLOAT_EQ(b->m_TexCoords[v].y, a->m_TexCoords[v].y);
        }
        ASSERT_EQ(b->m_Indices.count, a->m_Indices.count);
        for (uint32_t i = 0; i < a->m_Indices.count; ++i)
            EXPECT_EQ(b->m_Indices[i], a->m_Indices[i]);
        EXPECT_TRUE(b->IsConsistent());
    }
}

// The caps hold only the load bit. The save is refused before the serializer starts one
// (saveStarts stays 0), so the old file and DOC_NEW are left as they were.
TEST_F(SerializeHelperTest, SavingWithoutTheSaveBitIsRefused)
{
    auto document = maps.NewDocument();
    StreamSerializer loadOnly;
    loadOnly.caps = QTE_SERIALIZER_CAN_LOAD;
    maps.dir.write("kept.streams", "old");
    std::string kept = maps.dir.file("kept.streams");
    EXPECT_FALSE(document->SaveToFile(kept.c_str(), &loadOnly));
    EXPECT_EQ(loadOnly.saveStarts, 0);
    EXPECT_EQ(maps.dir.read("kept.streams"), "old");
    EXPECT_EQ(document->m_iModified, DOC_NEW);
}

// With no serializer given, one is chosen by extension. .xyz matches none, so both calls fail
// without setting a path or changing the document's state.
TEST_F(SerializeHelperTest, UnknownExtensionFindsNoSerializer)
{
    auto document = maps.NewDocument();
    EXPECT_FALSE(document->SaveToFile(maps.dir.file("map.xyz").c_str(), nullptr));
    EXPECT_FALSE(document->LoadFromFile(maps.dir.file("map.xyz").c_str(), nullptr));
    EXPECT_EQ(document->m_szPath[0], '\0');
    EXPECT_EQ(document->m_iModified, DOC_NEW);
}

// Records the way a plug-in hands them over.
struct PluginMap
{
    // points and pairs hold the data the face and entity records point to, one inner vector per
    // record at the same index.
    std::vector<ExchangeFace> faces;
    std::vector<std::vector<Vector>> points;
    std::vector<ExchangeBrush> brushes;
    std::vector<ExchangeEntity> entities;
    std::vector<std::vector<ExchangeKeyValue>> pairs;

    // The face gets its point count now and its points pointer only in Into.
    void Polygon(std::vector<Vector> polygon, const char* texture = "WALL")
    {
        points.push_back(std::move(polygon));
        ExchangeFace face{};
        face.pointCount = static_cast<int32_t>(points.back().size());
        QTE_BoundedCopy(face.texture.texture, sizeof(face.texture.texture), texture);
        faces.push_back(face);
    }
    void Entity(std::vector<std::pair<std::string, std::string>> keys)
    {
        std::vector<ExchangeKeyValue> block(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
        {
            QTE_BoundedCopy(block[i].key, sizeof(block[i].key), keys[i].first.c_str());
            QTE_BoundedCopy(block[i].value, sizeof(block[i].value), keys[i].second.c_str());
        }
        pairs.push_back(std::move(block));
        // The pairs pointer stays null until Into fills it in.
        entities.push_back(ExchangeEntity{-1, nullptr, static_cast<int32_t>(keys.size()), nullptr});
    }
    // Must run after the last Polygon or Entity call and before the load. The streams point into
    // these vectors, so the map must outlive the load.
    void Into(StreamSerializer& serializer)
    {
        for (size_t i = 0; i < faces.size(); ++i)
            faces[i].points = points[i].data();
        for (size_t i = 0; i < entities.size(); ++i)
            entities[i].pairs = pairs[i].data();
        serializer.streams.streams[EXCHANGE_FACES] = {faces.data(),
                                                      uint32_t(faces.size() * sizeof(ExchangeFace))};
        serializer.streams.streams[EXCHANGE_BRUSHES] = {brushes.data(),
                                                        uint32_t(brushes.size() * sizeof(ExchangeBrush))};
        serializer.streams.streams[EXCHANGE_ENTITIES] = {entities.data(),
                                                         uint32_t(entities.size() * sizeof(ExchangeEntity))};
    }
};

TEST_F(SerializeHelperTest, WorldspawnMergesOnceAndASecondStaysAnEntity)
{
    PluginMap map;
    // The first record merges into the world, with keys in the order wad, classname, skyname. The
    // second, also of class worldspawn, must stay a separate entity.
    map.Entity({{"wad", "base.wad"}, {"classname", "worldspawn"}, {"skyname", "desert"}});
    map.Entity({{"classname", "worldspawn"}, {"message", "second"}});
    StreamSerializer plugin;
    map.Into(plugin);

    auto document = maps.NewDocument();
    QTE_Entity* world = document->m_pWorldspawn;
    // Added before the load. The expected keys below show it is not kept.
    world->AppendKey("message", "old", nullptr);
    ASSERT_TRUE(document->LoadFromFile("plugin.streams", &plugin));

    // Keys before "classname" replace the world's; later ones are appended.
    using Keys = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(KeysOf(world), (Keys{{"wad", "base.wad"}, {"skyname", "desert"}}));
    ASSERT_EQ(document->m_Entities.count, 2u);
    QTE_Entity* second = document->m_Entities[1];
    EXPECT_NE(second, world);
    EXPECT_STREQ(second->m_szClassName, "worldspawn");
    EXPECT_EQ(KeysOf(second)[0], (std::pair<std::string, std::string>{"message", "second"}));
    // The recent entry stores the stream serializer's identity, not the 0 that a .tqm load gives.
    EXPECT_EQ(QTE_RecentFiles()[0].serializerUid, 77u);
}

// The world entity is listed only when the game defines its class; its keys are saved all the same.
TEST_F(SerializeHelperTest, WorldKeysAreSavedWithoutAWorldClass)
{
    // The fixture's world has 3 keys and no class. After the round trip its keys must match, the
    // only listed entity must be info_player_start, and the one brush must have no parent.
    auto document = maps.NewMapWithoutWorldClass();
    QTE_Entity* world = document->m_pWorldspawn;
    ASSERT_EQ(world->m_pClass, nullptr);
    ASSERT_EQ(world->m_Keys.count, 3u);

    auto loaded = RoundTrip(document.get());
    EXPECT_EQ(KeysOf(loaded->m_pWorldspawn), KeysOf(world));
    ASSERT_EQ(loaded->m_Entities.count, 1u);
    EXPECT_STREQ(loaded->m_Entities[0]->m_szClassName, "info_player_start");
    ExpectSameVector(loaded->m_Entities[0]->BoundsCentre(), Vector(32, 32, 100));
    const std::vector<QTE_BrushObject*> brushes = MapDocumentFixture::BrushesOf(loaded.get());
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0]->m_pParentGroup, nullptr);
}

// A face stored without points has no plane: its brush cannot close and is left out with a line; the
// brushes around it stay as they were.
TEST_F(SerializeHelperTest, ABrushThatLostAFaceIsLeftOutOfTheMap)
{
    auto source = maps.NewDocument();
    for (float x : {0.0f, 128.0f, 256.0f})
        MapDocumentFixture::AddBox(source.get(), Vector(x, 0, 0), Vector(x + 64, 64, 32));
    const std::vector<QTE_BrushObject*> boxes = MapDocumentFixture::BrushesOf(source.get());
    // Writes a raw .tqm by hand. Each box gives a brush record of its first face and 6, and six
    // face records that each name a first point index and a point count in the points chunk.
    ByteWriter points, faces, brushes;
    int32_t point = 0;
    int32_t face = 0;
    for (size_t b = 0; b < boxes.size(); ++b)
    {
        TqmBuilder::Ints(brushes, {face, 6, -1, -1});
        for (const QTE_MapFace* f : boxes[b]->m_Faces)
        {
            // Face 4 of the middle box is written with no points, so only that brush loses a face.
            // The running point index adds 0 for it.
            const bool lost = b == 1 && f == boxes[b]->m_Faces[4];
            const int32_t count = lost ? 0 : f->m_iVertexCount;
            TqmBuilder::Face(faces, point, count, "BRICK");
            for (int32_t v = 0; v < count; ++v)
                TqmBuilder::Floats(points, {f->m_pVertices[v].x, f->m_pVertices[v].y, f->m_pVertices[v].z});
            point += count;
            ++face;
        }
    }
    TqmBuilder file;
    // Points, faces and brushes go in as three chunks, each under the number the .tqm serializer
    // reads it by.
    file.Chunk(2, points).Chunk(0, faces).Chunk(1, brushes);
    maps.dir.write("lost.tqm", file.BuildString());

    ConsoleLines console;
    auto loaded = maps.NewDocument();
    ASSERT_TRUE(loaded->LoadFromFile(maps.dir.file("lost.tqm").c_str(), nullptr));
    const std::vector<QTE_BrushObject*> kept = MapDocumentFixture::BrushesOf(loaded.get());
    ASSERT_EQ(kept.size(), 2u);
    for (size_t i = 0; i < kept.size(); ++i)
    {
        // The kept brushes are the first and third boxes (indices 0 and 2), matched by face count
        // and bounds.
        const QTE_BrushObject* box = boxes[i * 2];
        EXPECT_EQ(kept[i]->m_Faces.count, 6u);
        ExpectSameVector(kept[i]->m_Bounds.mins, box->m_Bounds.mins);
        ExpectSameVector(kept[i]->m_Bounds.maxs, box->m_Bounds.maxs);
    }
    EXPECT_TRUE(
        console.Contains("QTE_SerializeHelper::LoadBrushes(): браш 1 пропущен: плоскости не замыкают объём"));
}

// The hook takes a plain function, so the number of requests is counted in a global that the test
// resets first.
int g_OptionRequests = 0;

void PyramidOptions(qte_geom_import_options_s* options)
{
    ++g_OptionRequests;
    QTE_BoundedCopy(options->texture, sizeof(options->texture), "SIDE");
    options->height = 10.0f;
    options->scale = 2.0f;
}

// Two single-polygon brushes (face count -1). The dialog is asked once for the whole load, and its
// options shape both pyramids.
TEST_F(SerializeHelperTest, SinglePolygonsBecomePyramidsWithOptionsAskedOnce)
{
    PluginMap map;
    map.Polygon({Vector(0, 0, 0), Vector(0, 32, 0), Vector(32, 0, 0)});
    map.Polygon({Vector(64, 0, 0), Vector(64, 32, 0), Vector(96, 0, 0)});
    map.brushes = {{0, -1, -1, -1}, {1, -1, -1, -1}};
    StreamSerializer plugin;
    map.Into(plugin);

    g_OptionRequests = 0;
    QTE_SetGeomImportOptionsDialog(PyramidOptions);
    auto document = LoadStreams(plugin);
    QTE_SetGeomImportOptionsDialog(nullptr);

    EXPECT_EQ(g_OptionRequests, 1);
    std::vector<QTE_BrushObject*> brushes = MapDocumentFixture::BrushesOf(document.get());
    ASSERT_EQ(brushes.size(), 2u);
    QTE_BrushObject* pyramid = brushes[0];
    ASSERT_EQ(pyramid->m_Faces.count, 4u);
    // The base scaled by 2; its normal (P0 − P1) × (P2 − P1) points up, so the apex lies 10 below.
    QTE_MapFace* base = pyramid->m_Faces[0];
    // With scale 2, (0, 32, 0) becomes (0, 64, 0) and (32, 0, 0) becomes (64, 0, 0), while (0, 0,
    // 0) stays.
    ExpectSameVector(base->m_pVertices[1], Vector(0, 64, 0));
    ExpectSameVector(base->m_pVertices[2], Vector(64, 0, 0));
    const Vector apex(0, 0, -10);
    // Each side runs along one base edge and ends at the apex, in order P0-P1, P1-P2, P2-P0.
    const Vector sides[3][3] = {{Vector(0, 0, 0), Vector(0, 64, 0), apex},
                                {Vector(0, 64, 0), Vector(64, 0, 0), apex},
                                {Vector(64, 0, 0), Vector(0, 0, 0), apex}};
    for (int s = 0; s < 3; ++s)
    {
        QTE_MapFace* side = pyramid->m_Faces[s + 1];
        ASSERT_EQ(side->m_iVertexCount, 3);
        for (int v = 0; v < 3; ++v)
            ExpectSameVector(side->m_pVertices[v], sides[s][v]);
    }
    // The bounds span from the apex at z = -10 to the base at z = 0, and out to 64 in x and y.
    ExpectSameVector(pyramid->m_Bounds.mins, Vector(0, 0, -10));
    ExpectSameVector(pyramid->m_Bounds.maxs, Vector(64, 64, 0));
}

// A scale or a height that carries the pyramid past every world leaves that polygon out, never a brush
// whose points are not numbers.
TEST_F(SerializeHelperTest, PolygonsScaledOrRaisedPastEveryWorldAreLeftOut)
{
    struct Case
    {
        const char* what;
        float scale;
        float height;
        int kept;
    };
    // At scale 1e6 both fit, the far corner reaching 96 × 1e6 = 9.6e7. At 1e8 the near triangle
    // reaches 1e8 and stays, while the far one reaches 9.6e9 and is dropped, so the limit lies
    // between. Scale 1e30, an apex 2e9 away and an infinite height drop both.
    const Case cases[] = {
        {"inside", 1e6f, 8, 2},
        {"the far polygon scaled out", 1e8f, 8, 1},
        {"both scaled out", 1e30f, 8, 0},
        {"the apex raised out", 1, 2e9f, 0},
        {"no height at all", 1, INFINITY, 0},
    };
    for (const Case& c : cases)
    {
        PluginMap map;
        map.Polygon({Vector(0, 0, 0), Vector(0, 1, 0), Vector(1, 0, 0)});
        map.Polygon({Vector(64, 0, 0), Vector(64, 32, 0), Vector(96, 0, 0)});
        map.brushes = {{0, -1, -1, -1}, {1, -1, -1, -1}};
        StreamSerializer plugin;
        map.Into(plugin);
        // Static, because the hook is a lambda without captures that must convert to a function
        // pointer.
        static Case current;
        current = c;
        QTE_SetGeomImportOptionsDialog(
            [](qte_geom_import_options_s* options)
            {
                options->scale = current.scale;
                options->height = current.height;
            });
        ConsoleLines console;
        auto document = LoadStreams(plugin);
        QTE_SetGeomImportOptionsDialog(nullptr);

        std::vector<QTE_BrushObject*> brushes = MapDocumentFixture::BrushesOf(document.get());
        // Every kept brush must be a whole four-face pyramid with finite bounds. The line about
        // brush 1 is expected exactly when fewer than two brushes remain.
        EXPECT_EQ(static_cast<int>(brushes.size()), c.kept) << c.what;
        for (QTE_BrushObject* brush : brushes)
        {
            EXPECT_EQ(brush->m_Faces.count, 4u) << c.what;
            for (const Vector& corner : {brush->m_Bounds.mins, brush->m_Bounds.maxs})
                EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z))
                    << c.what;
        }
        EXPECT_EQ(console.Contains("QTE_SerializeHelper::LoadBrushes(): браш 1 пропущен: пирамида выходит за "
                                   "пределы мира"),
                  c.kept < 2)
            << c.what;
    }
}

TEST_F(SerializeHelperTest, SwappedAndReversedPolygon)
{
    PluginMap map;
    // Trace: swapping y and z turns (0,0,0), (0,0,32), (32,0,0) into (0,0,0), (0,32,0), (32,0,0).
    // Reversing the order gives (32,0,0), (0,32,0), (0,0,0), which is the base checked below with
    // the scale left unchanged.
    map.Polygon({Vector(0, 0, 0), Vector(0, 0, 32), Vector(32, 0, 0)});
    map.brushes = {{0, -1, -1, -1}};
    StreamSerializer plugin;
    map.Into(plugin);
    QTE_SetGeomImportOptionsDialog(
        [](qte_geom_import_options_s* options)
        {
            options->swapYZ = 1;
            options->reverseOrder = 1;
        });
    auto document = LoadStreams(plugin);
    QTE_SetGeomImportOptionsDialog(nullptr);

    QTE_MapFace* base = MapDocumentFixture::BrushesOf(document.get())[0]->m_Faces[0];
    ExpectSameVector(base->m_pVertices[0], Vector(32, 0, 0));
    ExpectSameVector(base->m_pVertices[1], Vector(0, 32, 0));
    ExpectSameVector(base->m_pVertices[2], Vector(0, 0, 0));
}
} // namespace
