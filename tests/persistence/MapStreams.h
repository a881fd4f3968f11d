#pragma once

#include "persistence/RecordStreams.h"
#include "persistence/Serializer.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <string>
#include <vector>

// A small map as the seven record streams, with every array the records point to:
// two faces (3 and 4 points, one texture name in Windows-1251 bytes) of one grouped brush, the world
// entity and a grouped light, one group, one terrain brush with one 1×1 grid face, and the map
// information.
struct SmallMap
{
    SmallMap();
    SmallMap(const SmallMap&) = delete;
    SmallMap& operator=(const SmallMap&) = delete;

    QTE_RecordStreams Streams();

    std::vector<Vector> points;
    float texCoords[7][2] = {};
    ExchangeFace faces[2] = {};
    ExchangeBrush brushes[1] = {};
    ExchangeKeyValue pairs[4] = {};
    ExchangeEntity entities[2] = {};
    ExchangeGroup groups[1] = {};
    ExchangeTerrainBrush terrainBrushes[1] = {};
    Vector terrainVertices[4];
    Vector terrainNormals[4];
    float terrainTexCoords[4][2] = {};
    uint16_t terrainIndices[6] = {0, 1, 2, 0, 2, 3};
    ExchangeTerrainFace terrainFaces[1] = {};
    ExchangeMapInfo mapInfo = {};
};

// "Кирпич" in Windows-1251, as a map made on Windows holds it.
inline const std::string WINDOWS_1251_TEXTURE = "\xCA\xE8\xF0\xEF\xE8\xF7";

// What a load handed over, copied during each OnData call (the records are valid only then).
class RecordingSink : public QTE_SerializerHelperInterface
{
public:
    bool Serialize(const char*, QTE_Serializer*) override { return false; }
    bool DeSerialize(const char*, QTE_Serializer*) override { return false; }
    void OnData(const void* records, uint32_t bytes) override;

    // Loads the path through the serializer in the load order.
    bool Load(QTE_Serializer* serializer, const char* path);

    int type = -1;
    // Types whose OnData came, in order.
    std::vector<int> calls;
    std::vector<ExchangeFace> faces;
    std::vector<std::vector<Vector>> facePoints;
    std::vector<ExchangeBrush> brushes;
    std::vector<ExchangeEntity> entities;
    std::vector<std::vector<ExchangeKeyValue>> entityPairs;
    std::vector<ExchangeGroup> groups;
    std::vector<ExchangeTerrainBrush> terrainBrushes;
    std::vector<ExchangeTerrainFace> terrainFaces;
    std::vector<std::vector<Vector>> terrainVertices;
    std::vector<std::vector<Vector>> terrainNormals;
    std::vector<std::vector<float>> terrainTexCoords;
    std::vector<std::vector<uint16_t>> terrainIndices;
    std::vector<ExchangeMapInfo> mapInfos;
};
