#pragma once

#include "plugins/plugin_api/ExchangeRecords.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

struct SerializerInterface;

// The face, brush, entity and terrain streams of a map with storage of their own: built by a test to
// export through a plug-in's table, or filled by an import through it.
struct ExchangeMap
{
    std::vector<ExchangeFace> faces;
    std::vector<ExchangeBrush> brushes;
    std::vector<ExchangeEntity> entities;
    // Exported only; the records' arrays are the test's.
    std::vector<ExchangeTerrainBrush> terrainBrushes;
    std::vector<ExchangeTerrainFace> terrainFaces;
    // Storage the records point to; a deque keeps addresses when it grows.
    std::deque<std::vector<Vector>> polygons;
    std::deque<std::vector<ExchangeKeyValue>> pairs;

    // Appends an entity with the pairs; its index.
    int32_t AddEntity(const std::vector<std::pair<std::string, std::string>>& keys);
    // Appends an axis-aligned box brush of six polygon faces (outward normals, each face's points in
    // the order the editor gives them) with the texture; its index.
    int32_t AddBox(const Vector& mins, const Vector& maxs, const char* texture, int32_t entity);

    // The value of the entity's key, or null.
    const char* Value(int32_t entity, const char* key) const;
};

// The byte counts the plug-in handed out per record type, by type (0 to 6).
struct ImportedCounts
{
    uint32_t bytes[EXCHANGE_TYPE_COUNT] = {};
};

// Loads through a plug-in's table as the serializer adapter does: SI_Load (false ends it),
// SI_SetDocument when present, then per type in the load order SI_SetDataType, SI_GetData on a zeroed
// block, copying of faces, brushes and entities (with their pairs; plane faces keep no points),
// SI_ReleaseData, and last SI_EndLoad.
bool ImportThroughTable(SerializerInterface* table, const char* path, void* document, ExchangeMap* out,
                        ImportedCounts* counts = nullptr);

// Saves through a plug-in's table as the adapter does: SI_OpenWrite (false ends it), SI_SetDocument when
// present, per type in the save order SI_SetDataType and SI_PutData (faces, entities, brushes from the
// map, then its terrain brushes and terrain faces; the other types with no records), then SI_CloseWrite.
// SI_CloseWrite answers nothing, so the export counts as written only when the path then names a new file
// (another inode).
bool ExportThroughTable(SerializerInterface* table, const char* path, void* document, ExchangeMap& map);
