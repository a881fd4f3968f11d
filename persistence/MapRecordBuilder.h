#pragma once

#include "persistence/RecordStreams.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <cstdint>
#include <vector>

class QTE_Document;
class QTE_Entity;

// The record streams of one document for a save. The blocks, and the pairs the entity records point
// to, stay until the next Build; points, texture coordinates, terrain arrays and render records point
// into the document's live objects. Each block is sized from the document's counts before it is
// filled, and keeps its storage from one save to the next.
class QTE_MapRecordBuilder
{
public:
    // Gives every entity and group its position in its list as its own index, then builds the records
    // in place of the last ones.
    void Build(QTE_Document* document);

    QTE_RecordStreams Streams();

    std::vector<ExchangeFace> m_Faces;
    std::vector<ExchangeBrush> m_Brushes;
    std::vector<ExchangeEntity> m_Entities;
    // The pairs of every entity, one after the other.
    std::vector<ExchangeKeyValue> m_Pairs;
    std::vector<ExchangeGroup> m_Groups;
    std::vector<ExchangeTerrainBrush> m_TerrainBrushes;
    std::vector<ExchangeTerrainFace> m_TerrainFaces;
    ExchangeMapInfo* m_pMapInfo = nullptr;

private:
    void BuildGroups(QTE_Document* document);
    void BuildBrushes(QTE_Document* document);
    void BuildEntities(QTE_Document* document);
    // The record at the index: the entity's keys, then "classname" when a class name is given; its
    // pairs follow those of the entities before it.
    void BuildEntity(uint32_t index, QTE_Entity* entity, const char* className, int32_t groupCount);
    void BuildTerrain(QTE_Document* document);
};
