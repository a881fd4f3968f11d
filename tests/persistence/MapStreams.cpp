/*
 * Builds a small map as exchange records and records what a load delivers. SmallMap fills fixed
 * arrays in its own members and points the records into them, so the descriptors that Streams
 * returns, each a pointer plus a byte size, stay valid only while that SmallMap exists.
 * RecordingSink::Load passes a callback to QTE_ReadRecordStreams that sets the current stream type
 * before each OnData call. OnData uses that type to pick a record layout, and copies both the
 * records and the arrays they point to.
 */
#include "tests/persistence/MapStreams.h"

#include <cstring>

namespace
{
// Zero-fills the whole field and copies at most size−1 bytes, so the result is always terminated;
// longer text is cut short.
void SetText(char* field, size_t size, const std::string& text)
{
    memset(field, 0, size);
    memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Fields that this does not set keep whatever the caller's value-initialised block held, here
// zeros.
void SetTexture(ExchangeTextureBlock& block, const std::string& name, float uShift)
{
    SetText(block.texture, sizeof(block.texture), name);
    block.lightmapScale = 16;
    block.uAxis[0] = 1;
    block.uShift = uShift;
    block.vAxis[1] = -1;
    block.uScale = 1;
    block.vScale = 1;
}

template <typename T> std::vector<T> Copy(const T* data, int32_t count)
{
    // A zero or negative count gives an empty vector without reading the data, so a null pointer
    // with a count of 0 is handled.
    return count > 0 ? std::vector<T>(data, data + count) : std::vector<T>();
}
} // namespace

SmallMap::SmallMap()
{
    points = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {0, 0, 64}, {64, 0, 64}, {64, 64, 64}, {0, 64, 64}};
    for (int i = 0; i < 7; ++i)
    {
        // Row i holds (0.5·i, −0.25·i), e.g. row 3 holds (1.5, −0.75), so each face's coordinates
        // can be told apart after a load.
        texCoords[i][0] = 0.5f * i;
        texCoords[i][1] = -0.25f * i;
    }
    // Face 0 uses points 0–2 and face 1 uses points 3–6, with the same offsets into texCoords.
    faces[0].points = &points[0];
    faces[0].texCoords = &texCoords[0];
    faces[0].pointCount = 3;
    SetTexture(faces[0].texture, "AAATRIGGER", 0);
    faces[1].points = &points[3];
    faces[1].texCoords = &texCoords[3];
    faces[1].pointCount = 4;
    SetTexture(faces[1].texture, WINDOWS_1251_TEXTURE, 8);

    brushes[0] = {0, 2, 0, -1};

    SetText(pairs[0].key, 256, "classname");
    SetText(pairs[0].value, 256, "worldspawn");
    SetText(pairs[1].key, 256, "message");
    SetText(pairs[1].value, 256, "\xCF\xF0\xE8\xE2\xE5\xF2"); // "Привет" in Windows-1251
    SetText(pairs[2].key, 256, "classname");
    SetText(pairs[2].value, 256, "light");
    SetText(pairs[3].key, 256, "origin");
    SetText(pairs[3].value, 256, "16 32 48");
    // Each entity points at two consecutive pairs: the world entity at pairs 0–1 and the light at
    // pairs 2–3.
    entities[0] = {-1, &pairs[0], 2, nullptr};
    entities[1] = {0, &pairs[2], 2, nullptr};

    // Value-initialised so that the fields this code does not set are zero.
    ExchangeGroup group{};
    SetText(group.name, sizeof(group.name), "Группа");
    group.ownIndex = 0;
    group.visible = 1;
    float colour[3] = {0.5f, 0.25f, 1.0f};
    memcpy(group.colour, colour, sizeof(colour));
    group.parent = -1;
    groups[0] = group;

    terrainBrushes[0] = {0, 1, -1};
    for (int i = 0; i < 4; ++i)
    {
        // The four corners go (0,0,0), (64,0,8), (64,64,16), (0,64,24), and the texture
        // coordinates run (0,0), (1,0), (1,1), (0,1) in the same order.
        terrainVertices[i] = Vector(64.0f * (i == 1 || i == 2), 64.0f * (i >= 2), 8.0f * i);
        terrainNormals[i] = Vector(0, 0, 1);
        terrainTexCoords[i][0] = static_cast<float>(i == 1 || i == 2);
        terrainTexCoords[i][1] = static_cast<float>(i >= 2);
    }
    ExchangeTerrainFace& face = terrainFaces[0];
    // corners[0] stays at the origin from value-initialisation.
    face.corners[1] = Vector(64, 0, 0);
    face.corners[2] = Vector(64, 64, 0);
    face.corners[3] = Vector(0, 64, 0);
    face.resolution = 1;
    SetText(face.texture, sizeof(face.texture), "GRASS");
    face.texCoords = terrainTexCoords;
    face.texCoordCount = 4;
    face.vertices = terrainVertices;
    face.vertexCount = 4;
    face.normals = terrainNormals;
    face.normalCount = 4;
    face.indices = terrainIndices;
    // The six indices form two triangles over the four vertices: 0-1-2 and 0-2-3.
    face.indexCount = 6;

    SetText(mapInfo.source, sizeof(mapInfo.source), "С нуля");
    mapInfo.editTime = 1234;
    for (int i = 0; i < 4; ++i)
    {
        mapInfo.cameras[i].position = Vector(10.0f * i, 20.0f * i, 30.0f * i);
        mapInfo.cameras[i].angles = Vector(45.0f + i, 0, 90.0f - i);
        mapInfo.viewModes[i] = i;
        // The first view gets render type 1 and the other three get 5, so the order of views can
        // be checked.
        mapInfo.renderTypes[i] = i == 0 ? 1 : 5;
    }
}

QTE_RecordStreams SmallMap::Streams()
{
    QTE_RecordStreams streams;
    // Each size is the whole array in bytes, so the reader derives record counts by dividing by
    // the record size.
    streams.streams[EXCHANGE_FACES] = {faces, sizeof(faces)};
    streams.streams[EXCHANGE_ENTITIES] = {entities, sizeof(entities)};
    streams.streams[EXCHANGE_BRUSHES] = {brushes, sizeof(brushes)};
    streams.streams[EXCHANGE_GROUPS] = {groups, sizeof(groups)};
    streams.streams[EXCHANGE_TERRAIN_BRUSHES] = {terrainBrushes, sizeof(terrainBrushes)};
    streams.streams[EXCHANGE_TERRAIN_FACES] = {terrainFaces, sizeof(terrainFaces)};
    streams.streams[EXCHANGE_MAP_INFO] = {&mapInfo, sizeof(mapInfo)};
    return streams;
}

void RecordingSink::OnData(const void* records, uint32_t bytes)
{
    // Every delivery is logged, including types that the switch below ignores.
    calls.push_back(type);
    switch (type)
    {
    case EXCHANGE_FACES:
        for (const ExchangeFace& face :
             Copy(static_cast<const ExchangeFace*>(records), bytes / sizeof(ExchangeFace)))
        {
            // The point array is copied while the records are still valid.
            facePoints.push_back(Copy(face.points, face.pointCount));
            faces.push_back(face);
        }
        break;
    case EXCHANGE_BRUSHES:
        // Brushes, groups and terrain brushes are replaced on each delivery, whereas faces,
        // entities, terrain faces and map infos accumulate.
        brushes = Copy(static_cast<const ExchangeBrush*>(records), bytes / sizeof(ExchangeBrush));
        break;
    case EXCHANGE_ENTITIES:
        for (const ExchangeEntity& entity :
             Copy(static_cast<const ExchangeEntity*>(records), bytes / sizeof(ExchangeEntity)))
        {
            entityPairs.push_back(Copy(entity.pairs, entity.pairCount));
            entities.push_back(entity);
        }
        break;
    case EXCHANGE_GROUPS:
        groups = Copy(static_cast<const ExchangeGroup*>(records), bytes / sizeof(ExchangeGroup));
        break;
    case EXCHANGE_TERRAIN_BRUSHES:
        terrainBrushes =
            Copy(static_cast<const ExchangeTerrainBrush*>(records), bytes / sizeof(ExchangeTerrainBrush));
        break;
    case EXCHANGE_TERRAIN_FACES:
        for (const ExchangeTerrainFace& face :
             Copy(static_cast<const ExchangeTerrainFace*>(records), bytes / sizeof(ExchangeTerrainFace)))
        {
            terrainVertices.push_back(Copy(face.vertices, face.vertexCount));
            terrainNormals.push_back(Copy(face.normals, face.normalCount));
            terrainTexCoords.push_back(
                Copy(face.texCoords ? face.texCoords[0] : nullptr, 2 * face.texCoordCount));
            terrainIndices.push_back(Copy(face.indices, face.indexCount));
            terrainFaces.push_back(face);
        }
        break;
    case EXCHANGE_MAP_INFO:
        // Only one record is read per delivery.
        mapInfos.push_back(*static_cast<const ExchangeMapInfo*>(records));
        break;
    default:
        break;
    }
}

bool RecordingSink::Load(QTE_Serializer* serializer, const char* path)
{
    // The callback sets the type, so each OnData knows which stream its bytes belong to.
    return QTE_ReadRecordStreams(serializer, path, nullptr, this, [this](int selected) { type = selected; });
}
