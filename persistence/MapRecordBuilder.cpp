/*
 * Flattens a document into the plain exchange records a map writer reads. Build first numbers
 * entities and groups by their list positions, then fills the group, brush, entity and terrain
 * vectors in that order, and Streams wraps each vector as a pointer and a byte size. Brush, entity
 * and terrain records refer to groups and entities by those numbers, so the numbering has to come
 * before the build steps. Entity records point into m_Pairs, so the builder's vectors must stay
 * untouched while the streams are in use.
 */
#include "persistence/MapRecordBuilder.h"

#include "core/ConsoleOutput.h"
#include "core/DocTexture.h"
#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "document/StatManager.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <cstring>

// The face texture info is copied byte for byte into the face record in BuildBrushes, which relies
// on these two types having one size.
static_assert(sizeof(qte_face_texinfo_s) == sizeof(ExchangeTextureBlock));
// Texture coordinates are handed on as float pairs through reinterpret_cast, so a Vector2D must be
// exactly two floats.
static_assert(sizeof(Vector2D) == sizeof(float[2]));

namespace
{
// The own index of the object's parent when that is a plain group; -1 otherwise. An index outside the
// group list is reported with the caller's message and stored as none.
int32_t ParentGroupIndex(const QTE_SelectableObject* object, int32_t groupCount, const char* message)
{
    QTE_ObjectGroup* parent = object->m_pParentGroup;
    if (!parent || parent->Classify() != SO_OBJECT_GROUP)
        return -1;
    int32_t index = parent->m_iIndexInDocument;
    // An index of -1 passes and comes back as none. With 3 groups, an index of 3 or -2 prints the
    // message and gives -1.
    if (index < -1 || index >= groupCount)
    {
        QTE_Printf("%s\n", message);
        return -1;
    }
    return index;
}

// The byte size is the record count times the record size, cut to 32 bits. An empty vector gives
// size 0 with whatever data() answers.
template <typename Record> QTE_RecordStream StreamOf(std::vector<Record>& records)
{
    return {records.data(), static_cast<uint32_t>(records.size() * sizeof(Record))};
}
} // namespace

void QTE_MapRecordBuilder::Build(QTE_Document* document)
{
    // The numbering has to come first: ParentGroupIndex and the brush records read
    // m_iIndexInDocument, and a stale number from an earlier list order would otherwise reach the
    // records.
    for (uint32_t i = 0; i < document->m_Entities.count; ++i)
        document->m_Entities[i]->m_iIndexInDocument = static_cast<int32_t>(i);
    for (uint32_t i = 0; i < document->m_Groups.count; ++i)
        document->m_Groups[i]->m_iIndexInDocument = static_cast<int32_t>(i);
    BuildGroups(document);
    BuildBrushes(document);
    BuildEntities(document);
    BuildTerrain(document);
    // The map info is one record behind a pointer, not a vector. Streams passes it on with the
    // size of one ExchangeMapInfo, and it is null before the first Build.
    m_pMapInfo = document->m_pStatManager->StoreViews();
}

QTE_RecordStreams QTE_MapRecordBuilder::Streams()
{
    QTE_RecordStreams streams;
    streams.streams[EXCHANGE_FACES] = StreamOf(m_Faces);
    streams.streams[EXCHANGE_BRUSHES] = StreamOf(m_Brushes);
    streams.streams[EXCHANGE_ENTITIES] = StreamOf(m_Entities);
    streams.streams[EXCHANGE_GROUPS] = StreamOf(m_Groups);
    streams.streams[EXCHANGE_TERRAIN_BRUSHES] = StreamOf(m_TerrainBrushes);
    streams.streams[EXCHANGE_TERRAIN_FACES] = StreamOf(m_TerrainFaces);
    streams.streams[EXCHANGE_MAP_INFO] = {m_pMapInfo, sizeof(ExchangeMapInfo)};
    return streams;
}

void QTE_MapRecordBuilder::BuildGroups(QTE_Document* document)
{
    int32_t groupCount = static_cast<int32_t>(document->m_Groups.count);
    // assign gives every record a fresh zeroed value, so any field not set below stays zero.
    m_Groups.assign(document->m_Groups.count, ExchangeGroup{});
    for (uint32_t i = 0; i < document->m_Groups.count; ++i)
    {
        QTE_ObjectGroup* group = document->m_Groups[i];
        ExchangeGroup& record = m_Groups[i];
        QTE_BoundedCopy(record.name, sizeof(record.name), group->m_szName);
        int32_t ownIndex = group->m_iIndexInDocument;
        memcpy(&record.ownIndex, &ownIndex, sizeof(ownIndex));
        record.visible = group->m_bVisible ? 1 : 0;
        float colour[3] = {group->m_vColor.x, group->m_vColor.y, group->m_vColor.z};
        memcpy(record.colour, colour, sizeof(colour));
        int32_t parent = ParentGroupIndex(
            group, groupCount, "Serialize_Group(): невалидный номер группы, ставлю отсутсвие группы");
        memcpy(&record.parent, &parent, sizeof(parent));
    }
}

void QTE_MapRecordBuilder::BuildBrushes(QTE_Document* document)
{
    int32_t groupCount = static_cast<int32_t>(document->m_Groups.count);
    int32_t entityCount = static_cast<int32_t>(document->m_Entities.count);
    // A first pass counts brushes and their faces so that each vector is reserved once for the
    // exact total.
    size_t brushCount = 0;
    size_t faceCount = 0;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        ++brushCount;
        faceCount += static_cast<QTE_BrushObject*>(object)->m_Faces.count;
    }
    m_Brushes.clear();
    m_Brushes.reserve(brushCount);
    m_Faces.clear();
    m_Faces.reserve(faceCount);
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        auto* brush = static_cast<QTE_BrushObject*>(object);
        ExchangeBrush record;
        // firstFace is the number of faces written so far. A brush with 6 faces that follows
        // brushes with 10 faces in total gets firstFace 10 and faceCount 6.
        record.firstFace = static_cast<int32_t>(m_Faces.size());
        record.faceCount = static_cast<int32_t>(brush->m_Faces.count);
        record.group = ParentGroupIndex(
            brush, groupCount, "Serialize_Brush(): невалидный номер группы, ставлю отсутсвие группы");
        QTE_ObjectGroup* parent = brush->m_pParentGroup;
        // A brush inside an entity takes that entity's number; any other brush takes its own
        // m_iEntity. In both cases a value outside the entity list becomes -1.
        record.entity =
            parent && parent->Classify() == SO_ENTITY ? parent->m_iIndexInDocument : brush->m_iEntity;
        if (record.entity < -1 || record.entity >= entityCount)
            record.entity = -1;
        m_Brushes.push_back(record);

        for (QTE_MapFace* face : brush->m_Faces)
        {
            // Filled where it stays; normal and distance stay zero. The plane points are those a map
            // file writes for the face.
            ExchangeFace& faceRecord = m_Faces.emplace_back();
            faceRecord.points = face->m_pVertices;
            faceRecord.texCoords = reinterpret_cast<float(*)[2]>(face->m_pTexCoords);
            faceRecord.pointCount = face->m_iVertexCount;
            memcpy(&faceRecord.texture, &face->m_TexInfo, sizeof(faceRecord.texture));
            PreciseVector planePoints[3];
            // When the face gives no written plane points, both plane point fields keep the values
            // emplace_back gave them.
            if (face->WrittenPlanePoints(planePoints))
            {
                for (int p = 0; p < 3; ++p)
                {
                    // Each point is stored twice: once converted to a Vector, and once as its own
                    // precise components in exactPlanePoints.
                    faceRecord.planePoints[p] = planePoints[p].ToVector();
                    for (int axis = 0; axis < 3; ++axis)
                        faceRecord.exactPlanePoints[p][axis] = planePoints[p][axis];
                }
            }
        }
    }
}

void QTE_MapRecordBuilder::BuildEntities(QTE_Document* document)
{
    int32_t groupCount = static_cast<int32_t>(document->m_Groups.count);
    // The world entity is listed only when the game defines its class; its keys are saved all the same,
    // after the listed entities, whose indices the brush records already hold.
    QTE_Entity* world = document->m_pWorldspawn;
    // Without a world entity worldListed starts true, so no extra record is added.
    bool worldListed = !world;
    for (const QTE_Entity* entity : document->m_Entities)
        worldListed |= entity == world;
    // The unlisted world gets one more record at the end. With 5 listed entities, count is 6 and
    // the world takes index 5.
    uint32_t count = document->m_Entities.count + (worldListed ? 0 : 1);
    m_Entities.assign(count, ExchangeEntity{});
    // Room for every pair first, with the origin keys written: the records point into the block as it
    // is filled, so it must not move.
    size_t pairCount = 0;
    for (QTE_Entity* entity : document->m_Entities)
    {
        // The origin key is written before the keys are counted, so the count matches what
        // BuildEntity copies later. The +1 is room for a classname pair, whether or not it is
        // used.
        entity->WriteOriginKey();
        pairCount += entity->m_Keys.count + 1;
    }
    if (!worldListed)
        pairCount += world->m_Keys.count + 1;
    m_Pairs.clear();
    m_Pairs.reserve(pairCount);
    for (uint32_t i = 0; i < document->m_Entities.count; ++i)
    {
        QTE_Entity* entity = document->m_Entities[i];
        // An entity without a class gets no classname pair, so its record lists only its own keys.
        BuildEntity(i, entity, entity->m_pClass ? entity->m_szClassName : nullptr, groupCount);
    }
    if (!worldListed)
        BuildEntity(count - 1, world, "worldspawn", groupCount);
}

void QTE_MapRecordBuilder::BuildEntity(uint32_t index, QTE_Entity* entity, const char* className,
                                       int32_t groupCount)
{
    // One spare pair past the keys is always added. When no class name is given it stays in
    // m_Pairs but falls outside pairCount.
    size_t first = m_Pairs.size();
    m_Pairs.resize(first + entity->m_Keys.count + 1);
    ExchangeKeyValue* pairs = m_Pairs.data() + first;
    for (uint32_t k = 0; k < entity->m_Keys.count; ++k)
    {
        QTE_BoundedCopy(pairs[k].key, sizeof(pairs[k].key), entity->m_Keys[k].key);
        QTE_BoundedCopy(pairs[k].value, sizeof(pairs[k].value), entity->m_Keys[k].value);
    }
    uint32_t pairCount = entity->m_Keys.count;
    if (className)
    {
        ExchangeKeyValue& classPair = pairs[pairCount++];
        QTE_BoundedCopy(classPair.key, sizeof(classPair.key), "classname");
        QTE_BoundedCopy(classPair.value, sizeof(classPair.value), className);
    }
    ExchangeEntity& record = m_Entities[index];
    // Entities take a group number only from a plain group parent, the same as groups and brushes
    // do.
    record.group = ParentGroupIndex(entity, groupCount,
                                    "Serialize_Entity(): невалидный номер группы, ставлю отсутсвие группы");
    record.pairs = pairs;
    record.pairCount = static_cast<int32_t>(pairCount);
    // The render record is not copied; the record points at the entity's own m_Render.
    record.render = &entity->m_Render;
}

void QTE_MapRecordBuilder::BuildTerrain(QTE_Document* document)
{
    int32_t groupCount = static_cast<int32_t>(document->m_Groups.count);
    m_TerrainBrushes.clear();
    m_TerrainBrushes.reserve(document->m_TerrainBrushes.count);
    m_TerrainFaces.clear();
    // The reserve is for the largest number of faces a terrain brush can have. Null face slots are
    // skipped, so fewer records may be used.
    m_TerrainFaces.reserve(static_cast<size_t>(document->m_TerrainBrushes.count) *
                           QTE_TerrainBrush::FACE_COUNT);
    for (QTE_SelectableObject* object : document->m_TerrainBrushes)
    {
        auto* brush = static_cast<QTE_TerrainBrush*>(object);
        ExchangeTerrainBrush record;
        // faceCount starts at zero and counts only the faces actually written, so null slots leave
        // no gaps between firstFace and firstFace + faceCount.
        record.firstFace = static_cast<int32_t>(m_TerrainFaces.size());
        record.faceCount = 0;
        record.group = ParentGroupIndex(
            brush, groupCount, "Serialize_Terrain(): невалидный номер группы, ставлю отсутсвие группы");
        for (QTE_TerrainFace* face : brush->m_pFaces)
        {
            if (!face)
                continue;
            ExchangeTerrainFace faceRecord{};
            memcpy(faceRecord.corners, face->m_vCorners, sizeof(faceRecord.corners));
            faceRecord.resolution = face->m_iResolution;
            // A face without a texture keeps the zeroed name from the record's initialisation.
            if (face->m_pTexture)
                QTE_BoundedCopy(faceRecord.texture, sizeof(faceRecord.texture),
                                face->m_pTexture->m_pTexture->name);
            faceRecord.texCoords = reinterpret_cast<float(*)[2]>(face->m_TexCoords.data);
            faceRecord.texCoordCount = static_cast<int32_t>(face->m_TexCoords.count);
            faceRecord.vertices = face->m_GridVertices.data;
            faceRecord.vertexCount = static_cast<int32_t>(face->m_GridVertices.count);
            faceRecord.normals = face->m_ShadingColors.data;
            faceRecord.normalCount = static_cast<int32_t>(face->m_ShadingColors.count);
            faceRecord.indices = face->m_Indices.data;
            faceRecord.indexCount = static_cast<int32_t>(face->m_Indices.count);
            m_TerrainFaces.push_back(faceRecord);
            ++record.faceCount;
        }
        m_TerrainBrushes.push_back(record);
    }
}
