/*
 * Builds and copies map data in the exchange records a serializer plug-in reads and writes.
 * ExchangeMap owns the arrays its records point into: AddEntity and AddBox append pairs and
 * polygons to its own storage and point the records at them, and ImportThroughTable copies what a
 * plug-in hands out into that same storage. Import and export drive the plug-in's function table
 * in a fixed type order: load or open, optionally set the document, one get or put per type, then
 * end.
 */
#include "tests/support/ExchangeMap.h"

#include "core/common/BoundedCopy.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <cstring>
#include <sys/stat.h>

namespace
{
// Each type index from 0 to 6 is visited once, and the two orders differ only in whether 5 or 4
// comes first.
constexpr int32_t LOAD_ORDER[EXCHANGE_TYPE_COUNT] = {0, 2, 1, 5, 4, 3, 6};
constexpr int32_t SAVE_ORDER[EXCHANGE_TYPE_COUNT] = {0, 2, 1, 4, 5, 3, 6};

// Only the axes and unit scales are set; every other texture field keeps the value the
// zero-initialised face already had.
void SetAxes(ExchangeFace& face, Vector u, Vector v)
{
    ExchangeTextureBlock& t = face.texture;
    t.uAxis[0] = u.x;
    t.uAxis[1] = u.y;
    t.uAxis[2] = u.z;
    t.vAxis[0] = v.x;
    t.vAxis[1] = v.y;
    t.vAxis[2] = v.z;
    t.uScale = 1;
    t.vScale = 1;
}
} // namespace

int32_t ExchangeMap::AddEntity(const std::vector<std::pair<std::string, std::string>>& keys)
{
    // The entity's pairs pointer refers to this stored vector, so the record needs nothing of the
    // caller's keys after the call.
    std::vector<ExchangeKeyValue>& stored = pairs.emplace_back();
    for (const auto& [key, value] : keys)
    {
        ExchangeKeyValue pair{};
        QTE_BoundedCopy(pair.key, sizeof(pair.key), key.c_str());
        QTE_BoundedCopy(pair.value, sizeof(pair.value), value.c_str());
        stored.push_back(pair);
    }
    ExchangeEntity entity{};
    entity.group = -1;
    entity.pairs = stored.data();
    entity.pairCount = static_cast<int32_t>(stored.size());
    entities.push_back(entity);
    // The return value is the entity's index, which AddBox takes to tie a brush to that entity.
    return static_cast<int32_t>(entities.size() - 1);
}

int32_t ExchangeMap::AddBox(const Vector& a, const Vector& b, const char* texture, int32_t entity)
{
    // Each face's corners run clockwise seen from outside, as the editor's polygons do.
    const std::vector<Vector> corners[6] = {
        {{a.x, a.y, b.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}, // top
        {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}}, // bottom
        {{a.x, a.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}}, // west
        {{b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}}, // east
        {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, a.y, a.z}}, // south
        {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}, // north
    };
    // These follow the face order above: top and bottom map u to x and v to -y, and each wall maps
    // v to -z with u running along the wall.
    const Vector uAxes[6] = {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}};
    const Vector vAxes[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};

    ExchangeBrush brush{};
    // Faces are appended after all earlier ones, so a brush's six faces are the run starting at
    // firstFace: the first box gets faces 0 to 5, the second 6 to 11.
    brush.firstFace = static_cast<int32_t>(faces.size());
    brush.faceCount = 6;
    brush.group = -1;
    brush.entity = entity;
    for (int i = 0; i < 6; ++i)
    {
        std::vector<Vector>& polygon = polygons.emplace_back(corners[i]);
        ExchangeFace face{};
        face.points = polygon.data();
        face.pointCount = static_cast<int32_t>(polygon.size());
        QTE_BoundedCopy(face.texture.texture, sizeof(face.texture.texture), texture);
        SetAxes(face, uAxes[i], vAxes[i]);
        faces.push_back(face);
    }
    brushes.push_back(brush);
    return static_cast<int32_t>(brushes.size() - 1);
}

const char* ExchangeMap::Value(int32_t entity, const char* key) const
{
    // at() throws std::out_of_range for an index past the entities, and when a key appears more
    // than once the first match is returned.
    const ExchangeEntity& record = entities.at(static_cast<size_t>(entity));
    for (int32_t i = 0; i < record.pairCount; ++i)
        if (strcmp(record.pairs[i].key, key) == 0)
            return record.pairs[i].value;
    return nullptr;
}

bool ImportThroughTable(SerializerInterface* table, const char* path, void* document, ExchangeMap* out,
                        ImportedCounts* counts)
{
    // A failed load returns false before anything is asked or copied, leaving out and counts
    // untouched.
    if (!table->SI_Load(path))
        return false;
    if (table->SI_SetDocument)
        table->SI_SetDocument(document);
    for (int32_t type : LOAD_ORDER)
    {
        table->SI_SetDataType(type);
        DataBlock block{};
        table->SI_GetData(&block);
        // The byte count is recorded for every type, including those whose data is not kept.
        if (counts)
            counts->bytes[type] = block.bytes;
        if (block.bytes != 0)
        {
            if (type == EXCHANGE_FACES)
            {
                const auto* faces = static_cast<const ExchangeFace*>(block.data);
                // The record count is the byte count divided by the record size, so a partial
                // trailing record is dropped.
                out->faces.assign(faces, faces + block.bytes / sizeof(ExchangeFace));
                // A polygon's points are the plug-in's until the load ends: kept as copies.
                for (ExchangeFace& face : out->faces)
                {
                    if (face.points && face.pointCount > 0)
                        face.points =
                            out->polygons.emplace_back(face.points, face.points + face.pointCount).data();
                    else
                        face.points = nullptr;
                    // Texture coordinates are not copied, so the pointer is cleared rather than
                    // left pointing into the plug-in's memory.
                    face.texCoords = nullptr;
                }
            }
            else if (type == EXCHANGE_BRUSHES)
            {
                const auto* brushes = static_cast<const ExchangeBrush*>(block.data);
                // Brushes are copied as they are, and their firstFace values still index into the
                // faces copied above.
                out->brushes.assign(brushes, brushes + block.bytes / sizeof(ExchangeBrush));
            }
            else if (type == EXCHANGE_ENTITIES)
            {
                const auto* entities = static_cast<const ExchangeEntity*>(block.data);
                for (size_t i = 0; i < block.bytes / sizeof(ExchangeEntity); ++i)
                {
                    ExchangeEntity entity = entities[i];
                    std::vector<ExchangeKeyValue>& stored = out->pairs.emplace_back(
                        entity.pairs, entity.pairs + (entity.pairs ? entity.pairCount : 0));
                    entity.pairs = stored.data();
                    out->entities.push_back(entity);
                }
            }
        }
        // Each block is released in the same iteration it was read, after its contents have been
        // copied.
        if (table->SI_ReleaseData)
            table->SI_ReleaseData(&block);
    }
    if (table->SI_EndLoad)
        table->SI_EndLoad();
    return true;
}

bool ExportThroughTable(SerializerInterface* table, const char* path, void* document, ExchangeMap& map)
{
    struct stat before;
    // The file's identity before writing is what the check after SI_CloseWrite compares against.
    bool existed = stat(path, &before) == 0;
    if (!table->SI_OpenWrite(path))
        return false;
    if (table->SI_SetDocument)
        table->SI_SetDocument(document);
    for (int32_t type : SAVE_ORDER)
    {
        table->SI_SetDataType(type);
        switch (type)
        {
        case EXCHANGE_FACES:
            table->SI_PutData(map.faces.data(),
                              static_cast<uint32_t>(map.faces.size() * sizeof(ExchangeFace)));
            break;
        case EXCHANGE_BRUSHES:
            table->SI_PutData(map.brushes.data(),
                              static_cast<uint32_t>(map.brushes.size() * sizeof(ExchangeBrush)));
            break;
        case EXCHANGE_ENTITIES:
            table->SI_PutData(map.entities.data(),
                              static_cast<uint32_t>(map.entities.size() * sizeof(ExchangeEntity)));
            break;
        case EXCHANGE_TERRAIN_BRUSHES:
            table->SI_PutData(map.terrainBrushes.data(), static_cast<uint32_t>(map.terrainBrushes.size() *
                                                                               sizeof(ExchangeTerrainBrush)));
            break;
        case EXCHANGE_TERRAIN_FACES:
            table->SI_PutData(map.terrainFaces.data(),
                              static_cast<uint32_t>(map.terrainFaces.size() * sizeof(ExchangeTerrainFace)));
            break;
        default:
            // Types with no storage in the map are still visited, each with an empty block.
            table->SI_PutData(nullptr, 0);
            break;
        }
    }
    table->SI_CloseWrite();
    // SI_CloseWrite answers nothing: the export is written when the path names a new file.
    struct stat after;
    if (stat(path, &after) != 0)
        return false;
    // A file rewritten in place keeps its inode and device and so counts as not written, while a
    // file replaced by a new one gets a new inode and counts as written.
    return !existed || after.st_ino != before.st_ino || after.st_dev != before.st_dev;
}
