// The record loaders of the serialize helper: each checks a record before it uses it.

#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/DocLoaderThread.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/MapFace.h"
#include "document/PluginServices.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "document/WorldLimits.h"
#include "persistence/SerializeHelper.h"
#include "plugins/plugin_api/ExchangeRecords.h"
#include "plugins/plugin_api/RenderRecords.h"

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// The range [first, first + count) lies within a table of `size` entries.
bool RangeWithin(int32_t first, int32_t count, size_t size)
{
    return first >= 0 && count >= 0 && static_cast<int64_t>(first) + count <= static_cast<int64_t>(size);
}

bool AllInsideAnyWorld(const Vector* points, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (!QTE_InsideAnyWorld(points[i]))
            return false;
    return true;
}

// The format gave the plane points at full precision: a record without them holds zeros there.
bool HasExactPlanePoints(const ExchangeFace& record)
{
    for (const auto& point : record.exactPlanePoints)
        for (double c : point)
            if (c != 0)
                return true;
    return false;
}

// Why a face record cannot be used; null when it can.
const char* FaceRecordFault(const ExchangeFace& record)
{
    if (record.pointCount == 0)
    {
        Vector exact[3];
        for (int p = 0; p < 3; ++p)
            exact[p] = PreciseVector(record.exactPlanePoints[p][0], record.exactPlanePoints[p][1],
                                     record.exactPlanePoints[p][2])
                           .ToVector();
        return AllInsideAnyWorld(record.planePoints, 3) && AllInsideAnyWorld(exact, 3)
                   ? nullptr
                   : "точка плоскости вне мира";
    }
    if (record.pointCount < 3)
        return "меньше трёх точек";
    if (record.pointCount > QTE_BrushObject::MAX_VERTEX_HANDLES)
        return "слишком много точек";
    if (!record.points)
        return "нет массива точек";
    if (!AllInsideAnyWorld(record.points, record.pointCount))
        return "точка вне мира";
    return nullptr;
}

// Why a terrain face record cannot be used; null when it can. The face's own check follows once its
// arrays are copied.
const char* TerrainFaceRecordFault(const ExchangeTerrainFace& record)
{
    if (record.vertexCount < 0 || record.normalCount < 0 || record.texCoordCount < 0 || record.indexCount < 0)
        return "отрицательное число элементов";
    if ((record.vertexCount > 0 && !record.vertices) || (record.normalCount > 0 && !record.normals) ||
        (record.texCoordCount > 0 && !record.texCoords) || (record.indexCount > 0 && !record.indices))
        return "нет массива";
    // The most a grid of 16-bit indices can have: 256 × 256 vertices, 6 × 255 × 255 indices.
    constexpr int32_t MAX_VERTICES = (TERRAIN_MAX_RESOLUTION + 1) * (TERRAIN_MAX_RESOLUTION + 1);
    if (record.vertexCount > MAX_VERTICES || record.normalCount > MAX_VERTICES ||
        record.texCoordCount > MAX_VERTICES ||
        record.indexCount > 6 * TERRAIN_MAX_RESOLUTION * TERRAIN_MAX_RESOLUTION)
        return "слишком много элементов";
    if (!AllInsideAnyWorld(record.corners, 4) ||
        (record.vertexCount > 0 && !AllInsideAnyWorld(record.vertices, record.vertexCount)))
        return "точка вне мира";
    return nullptr;
}

template <typename T, typename Source> void CopyInto(MiniVector<T>& list, const Source* source, int32_t count)
{
    static_assert(sizeof(T) == sizeof(Source));
    list.clear();
    list.reserve(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        T value;
        memcpy(&value, &source[i], sizeof(T));
        list.push_back(value);
    }
}

// The entries [first, first + count) of the table can all be taken: present and not taken yet.
template <typename Face> bool FacesAvailable(const std::vector<Face*>& table, int32_t first, int32_t count)
{
    if (!RangeWithin(first, count, table.size()))
        return false;
    for (int32_t i = first; i < first + count; ++i)
    {
        if (!table[i])
            return false;
    }
    return true;
}

// One line per plane that bounds nothing of its brush, named as the map's compilers name brushes: the
// entity's position in the file (the world is 0) and the brush's among that entity's brushes.
void ReportDroppedPlanes(int32_t entity, int brushInEntity, const std::vector<int>& dropped)
{
    for (int face : dropped)
        QTE_Printf("QTE_SerializeHelper::LoadBrushes(): сущность %d, браш %d: плоскость %d не ограничивает "
                   "объём, пропущена\n",
                   entity, brushInEntity, face);
}

// A brush lying wholly outside the map's world is moved in against its edge, as an entity's origin there
// is, with a line naming it as the dropped planes are named and saying where it was.
void HoldBrushInWorld(const QTE_Document* document, QTE_BrushObject* brush, int32_t entity, int brushInEntity)
{
    const BBox was = brush->m_Bounds;
    const Vector move = QTE_MoveIntoMapWorld(document, was.mins, was.maxs);
    if (move == Vector())
        return;
    brush->Move(move);
    std::string from, to;
    QTE_AppendFixedListC(from, {was.mins.x, was.mins.y, was.mins.z, was.maxs.x, was.maxs.y, was.maxs.z});
    QTE_AppendFixedListC(to, {brush->m_Bounds.mins.x, brush->m_Bounds.mins.y, brush->m_Bounds.mins.z,
                              brush->m_Bounds.maxs.x, brush->m_Bounds.maxs.y, brush->m_Bounds.maxs.z});
    QTE_Printf("QTE_SerializeHelper::LoadBrushes(): сущность %d, браш %d: вне мира карты, \"%s\", поставлен "
               "на его край: \"%s\"\n",
               entity, brushInEntity, from.c_str(), to.c_str());
}

// Would the group at `index` close a loop by taking `parent`? accepted holds the parents of the links
// taken so far (-1 for none), which form no loop.
bool ClosesLoop(const std::vector<int32_t>& accepted, int32_t index, int32_t parent)
{
    for (; parent != -1; parent = accepted[parent])
    {
        if (parent == index)
            return true;
    }
    return false;
}
} // namespace

void QTE_SerializeHelper::LoadFaces(const ExchangeFace* records, uint32_t count)
{
    FreeUnusedFaces();
    m_FaceTable.assign(count, nullptr);
    const QTE_RelayedProgressRun progress(static_cast<int>(count), "гружу фейсы");
    for (uint32_t i = 0; i < count; ++i)
    {
        progress.Step();
        const ExchangeFace& record = records[i];
        if (const char* fault = FaceRecordFault(record))
        {
            QTE_Printf("QTE_SerializeHelper::LoadFaces(): фейс %u пропущен: %s (%d)\n", i, fault,
                       record.pointCount);
            continue;
        }
        QTE_DocTexture* texture = UseTexture(record.texture.texture);
        auto* face = new QTE_MapFace(record.pointCount > 0 ? record.pointCount : 4, texture, nullptr);
        if (record.pointCount == 0)
            face->m_uFlags |= FACE_PLANE_POINTS_GIVEN | FACE_PLANE_POINTS_READ;
        face->m_Plane.normal = record.normal;
        face->m_Plane.dist = record.distance;
        for (int p = 0; p < 3; ++p)
            face->m_vPlanePoints[p] = PreciseVector(record.planePoints[p]);
        if (HasExactPlanePoints(record))
        {
            for (int p = 0; p < 3; ++p)
                face->m_vPlanePoints[p] =
                    PreciseVector(record.exactPlanePoints[p][0], record.exactPlanePoints[p][1],
                                  record.exactPlanePoints[p][2]);
        }
        if (record.pointCount > 0)
            memcpy(face->m_pVertices, record.points, sizeof(Vector) * record.pointCount);
        memcpy(&face->m_TexInfo, &record.texture, sizeof(face->m_TexInfo));
        face->m_TexInfo.name[sizeof(face->m_TexInfo.name) - 1] = '\0';
        face->CalcPlane();
        face->UpdateTexCoords();
        m_FaceTable[i] = face;
    }
}

void QTE_SerializeHelper::LoadBrushes(const ExchangeBrush* records, uint32_t count)
{
    m_LoadedBrushes.clear();
    const QTE_RelayedProgressRun progress(static_cast<int>(count), "гружу браши");
    std::unordered_map<int32_t, int> brushesOfEntity;
    for (uint32_t i = 0; i < count; ++i)
    {
        progress.Step();
        const ExchangeBrush& record = records[i];
        const int32_t entityInFile = record.entity == -1 ? 0 : record.entity;
        const int brushInEntity = brushesOfEntity[entityInFile]++;
        bool polygon = record.faceCount == -1;
        int32_t faceCount = polygon ? 1 : record.faceCount;
        // A single polygon becomes a pyramid, which takes a real polygon.
        bool usable = faceCount > 0 && FacesAvailable(m_FaceTable, record.firstFace, faceCount) &&
                      (!polygon || !(m_FaceTable[record.firstFace]->m_uFlags & FACE_PLANE_POINTS_GIVEN));
        if (!usable)
        {
            QTE_Printf("QTE_SerializeHelper::LoadBrushes(): браш %u пропущен: фейсы %d..%d недоступны\n", i,
                       record.firstFace, record.faceCount);
            continue;
        }

        auto* brush = new QTE_BrushObject;
        // The handles are built once, when every face is in.
        brush->m_uRenderFlags |= RF_DEFER_HANDLES;
        bool planesGiven = false;
        for (int32_t f = record.firstFace; f < record.firstFace + faceCount; ++f)
        {
            QTE_MapFace* face = std::exchange(m_FaceTable[f], nullptr);
            face->m_pOwner = brush;
            brush->AddFace(face);
            planesGiven |= (face->m_uFlags & FACE_PLANE_POINTS_GIVEN) != 0;
        }
        if (polygon)
        {
            if (!m_bHaveImportOptions)
            {
                QTE_GetGeomImportOptions(&m_ImportOptions);
                m_bHaveImportOptions = true;
            }
            if (!ExtrudePolygon(brush->m_Faces[0], m_ImportOptions))
            {
                QTE_Printf("QTE_SerializeHelper::LoadBrushes(): браш %u пропущен: пирамида выходит за "
                           "пределы мира\n",
                           i);
                delete brush;
                continue;
            }
        }
        else if (planesGiven)
        {
            brush->RemoveDegenerateFaces();
            // Planes that enclose no solid (fewer than 4 faces left) give no brush.
            std::vector<int> dropped;
            bool built = brush->BuildFromPlanes(&dropped);
            ReportDroppedPlanes(entityInFile, brushInEntity, dropped);
            if (!built)
            {
                QTE_Printf("QTE_SerializeHelper::LoadBrushes(): браш %u пропущен: плоскости не замыкают "
                           "объём\n",
                           i);
                delete brush;
                continue;
            }
            brush->RemoveDegenerateFaces();
        }
        brush->m_uRenderFlags &= ~RF_DEFER_HANDLES;
        if (brush->m_Faces.count == 0)
        {
            QTE_Printf("QTE_SerializeHelper::LoadBrushes(): браш %u пропущен: у него не осталось фейсов\n",
                       i);
            delete brush;
            continue;
        }
        brush->CalcBounds();
        brush->CalcPlanes();
        HoldBrushInWorld(m_pDocument, brush, entityInFile, brushInEntity);
        brush->m_bValid = true;
        brush->m_iGroupIndex = record.group;
        brush->m_iEntity = record.entity;
        m_pDocument->AddObject(brush);
        brush->BuildHandles();
        m_LoadedBrushes.push_back(brush);
    }
}

bool QTE_SerializeHelper::ExtrudePolygon(QTE_MapFace* face, const qte_geom_import_options_s& options)
{
    face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    Vector* points = face->m_pVertices;
    for (int i = 0; i < 3; ++i)
    {
        points[i] = points[i] * options.scale;
        if (options.swapYZ)
            std::swap(points[i].y, points[i].z);
    }
    if (options.reverseOrder)
    {
        for (int a = 0, b = face->m_iVertexCount - 1; a < b; ++a, --b)
            std::swap(points[a], points[b]);
    }
    face->PlaneFromVertices();
    Vector apex = points[0] - face->m_Plane.normal * options.height;
    // The scale or the height can carry a point that was inside past every world.
    if (!AllInsideAnyWorld(points, 3) || !AllInsideAnyWorld(&apex, 1))
        return false;

    QTE_DocTexture* texture = UseTexture(options.texture);
    auto* brush = static_cast<QTE_BrushObject*>(face->m_pOwner);
    const Vector sides[3][3] = {
        {points[0], points[1], apex}, {points[1], points[2], apex}, {points[2], points[0], apex}};
    for (const Vector* side : sides)
    {
        auto* sideFace = new QTE_MapFace(3, texture, brush);
        sideFace->SetVertices(side, true);
        brush->AddFace(sideFace);
    }
    return true;
}

void QTE_SerializeHelper::LoadEntities(const ExchangeEntity* records, uint32_t count)
{
    m_uEntityRecords = count;
    // The brushes of each entity record, taken in one pass rather than one search per entity.
    std::vector<std::vector<QTE_BrushObject*>> members(count);
    int memberCount = 0;
    for (QTE_BrushObject* brush : m_LoadedBrushes)
    {
        if (brush->m_iEntity >= 0 && static_cast<uint32_t>(brush->m_iEntity) < count)
        {
            members[brush->m_iEntity].push_back(brush);
            ++memberCount;
        }
    }

    QTE_Entity* world = m_pDocument->m_pWorldspawn;
    // Each brush an entity takes is a step as well: most brushes of a large map are in a few entities, and
    // the bar would stand still while they are added.
    const QTE_RelayedProgressRun progress(static_cast<int>(count) + memberCount, "гружу сущности");
    for (uint32_t i = 0; i < count; ++i)
    {
        progress.Step();
        const ExchangeEntity& record = records[i];
        if (record.pairCount < 0 || (record.pairCount > 0 && !record.pairs))
        {
            QTE_Printf("QTE_SerializeHelper::LoadEntities(): сущность %u пропущена: пар ключ/значение %d\n",
                       i, record.pairCount);
            for (QTE_BrushObject* brush : members[i])
                brush->m_iEntity = -1;
            progress.Step(static_cast<int>(members[i].size()));
            continue;
        }

        auto* entity = new QTE_Entity;
        QTE_Entity* target = entity;
        QTE_ObjectClassDescriptor* objectClass = nullptr;
        for (int32_t p = 0; p < record.pairCount; ++p)
        {
            char key[256];
            char value[256];
            QTE_BoundedCopyField(key, sizeof(key), record.pairs[p].key, sizeof(record.pairs[p].key));
            QTE_BoundedCopyField(value, sizeof(value), record.pairs[p].value, sizeof(record.pairs[p].value));
            if (!m_bWorldMerged && target == entity && strcmp(key, "classname") == 0 &&
                strcmp(value, "worldspawn") == 0)
            {
                // The keys gathered so far replace the world's; the rest of the record goes to it.
                m_bWorldMerged = true;
                world->m_Keys.clear();
                for (const qteObjectKeyValue_s& gathered : entity->m_Keys)
                    world->m_Keys.push_back(gathered);
                delete entity;
                entity = nullptr;
                target = world;
                continue;
            }
            if (strcasecmp(key, "classname") == 0 && target != world)
            {
                QTE_FGDLoader* classes = m_pDocument->m_pFGDLoader;
                objectClass = classes ? classes->FindClass(value) : nullptr;
                if (objectClass)
                    continue;
            }
            target->AppendKey(key, value, nullptr);
        }

        if (objectClass)
        {
            for (qteObjectKeyValue_s& key : target->m_Keys)
                key.property = objectClass->FindProperty(key.key);
        }
        if (target == world)
        {
            // World brushes belong to no entity.
            for (QTE_BrushObject* brush : members[i])
                brush->m_iEntity = -1;
            progress.Step(static_cast<int>(members[i].size()));
            int sky = world->FindKey("skyname");
            // The world's class gives it an empty sky name, which names no sky.
            if (sky >= 0 && world->m_Keys[sky].value[0])
                ApplySkyName(world->m_Keys[sky].value);
            world->ReadKeyValues();
            continue;
        }

        // The members first, so that a brush entity is known as one when the document takes it.
        target->m_Bounds = {3, Vector(-8, -8, -8), Vector(8, 8, 8)};
        for (QTE_BrushObject* brush : members[i])
        {
            target->AddObject(brush);
            brush->m_pParentGroup = target;
            progress.Step();
        }
        if (target->PointKind() == QTE_Entity::POINT_ENTITY)
            target->RefreshBounds();
        target->m_iGroupIndex = record.group;
        m_pDocument->AddEntity(target);
        if (objectClass)
            target->SetClass(objectClass, QTE_Entity::AddedKeys::EMPTY);
        target->ReadKeyValues();
    }
}

void QTE_SerializeHelper::LoadGroups(const ExchangeGroup* records, uint32_t count)
{
    MiniVector<QTE_ObjectGroup*>& groups = m_pDocument->m_Groups;
    uint32_t firstGroup = groups.count;
    {
        const QTE_RelayedProgressRun progress(static_cast<int>(count), "гружу группы");
        for (uint32_t i = 0; i < count; ++i)
        {
            progress.Step();
            const ExchangeGroup& record = records[i];
            char name[256];
            QTE_BoundedCopyField(name, sizeof(name), record.name, sizeof(record.name));
            auto* group = new QTE_ObjectGroup(name);
            float colour[3];
            memcpy(colour, record.colour, sizeof(colour));
            group->m_bVisible = record.visible != 0;
            int32_t parent;
            memcpy(&parent, &record.parent, sizeof(parent));
            group->m_iGroupIndex = parent;
            m_pDocument->AddGroup(group);
            // The stored colour stays, so that a map saved again after opening keeps its bytes; a record
            // without one (black, as formats without colours leave it) keeps the colour the document gave.
            const Vector stored(colour[0], colour[1], colour[2]);
            if (stored != Vector(0, 0, 0))
                group->SetColor(stored);
        }
    }

    // A parent that is no loaded group, or whose link would close a loop of parents, becomes none:
    // group selection follows the chain. Links are taken in group order.
    std::vector<int32_t> accepted(groups.count - firstGroup, -1);
    for (uint32_t i = firstGroup; i < groups.count; ++i)
    {
        QTE_ObjectGroup* group = groups[i];
        int32_t parent = group->m_iGroupIndex;
        if (parent == -1)
            continue;
        int32_t own = static_cast<int32_t>(i - firstGroup);
        bool known =
            parent >= static_cast<int32_t>(firstGroup) && parent < static_cast<int32_t>(groups.count);
        if (known && !ClosesLoop(accepted, own, parent - static_cast<int32_t>(firstGroup)))
        {
            accepted[own] = parent - static_cast<int32_t>(firstGroup);
            continue;
        }
        QTE_Printf("QTE_SerializeHelper::LoadGroups(): группа %u: неверная родительская группа %d, ставлю "
                   "отсутствие группы\n",
                   i, parent);
        group->m_iGroupIndex = -1;
    }

    // Every object and group joins the group its index names, once each; an object already in a brush
    // entity stays there.
    const QTE_RelayedProgressRun progress(static_cast<int>(m_pDocument->m_Objects.count + groups.count),
                                          "связываю группы");
    auto link = [&groups, &progress](QTE_SelectableObject* object)
    {
        progress.Step();
        int32_t index = object->m_iGroupIndex;
        if (index == -1)
            return;
        if (index < 0 || static_cast<uint32_t>(index) >= groups.count || object->m_pParentGroup)
        {
            QTE_Printf("QTE_SerializeHelper::LoadGroups(): объект %d: неверный номер группы %d, ставлю "
                       "отсутствие группы\n",
                       object->m_iObjectId, index);
            object->m_iGroupIndex = -1;
            return;
        }
        groups[index]->AddObject(object);
        object->m_pParentGroup = groups[index];
    };
    for (QTE_SelectableObject* object : m_pDocument->m_Objects)
        link(object);
    for (QTE_ObjectGroup* group : groups)
        link(group);
}

void QTE_SerializeHelper::ClearDanglingIndices()
{
    int32_t groupCount = static_cast<int32_t>(m_pDocument->m_Groups.count);
    for (QTE_SelectableObject* object : m_pDocument->m_Objects)
    {
        if (object->m_iGroupIndex < -1 || object->m_iGroupIndex >= groupCount)
            object->m_iGroupIndex = -1;
    }
    for (QTE_BrushObject* brush : m_LoadedBrushes)
    {
        if (brush->m_iEntity < -1 || brush->m_iEntity >= static_cast<int32_t>(m_uEntityRecords))
            brush->m_iEntity = -1;
    }
    m_LoadedBrushes.clear();
}

void QTE_SerializeHelper::LoadTerrainFaces(const ExchangeTerrainFace* records, uint32_t count)
{
    for (QTE_TerrainFace* face : m_TerrainFaceTable)
        delete face;
    m_TerrainFaceTable.assign(count, nullptr);
    for (uint32_t i = 0; i < count; ++i)
    {
        const ExchangeTerrainFace& record = records[i];
        const char* fault = TerrainFaceRecordFault(record);
        auto* face = fault ? nullptr : new QTE_TerrainFace(nullptr);
        if (face)
        {
            CopyInto(face->m_GridVertices, record.vertices, record.vertexCount);
            CopyInto(face->m_ShadingColors, record.normals, record.normalCount);
            CopyInto(face->m_TexCoords, record.texCoords, record.texCoordCount);
            CopyInto(face->m_Indices, record.indices, record.indexCount);
            face->m_LockColors.clear();
            for (int32_t v = 0; v < record.vertexCount; ++v)
                face->m_LockColors.push_back(TerrainFreeColor());
            face->m_iResolution = record.resolution;
            face->SetCorners(record.corners, true);
            face->UpdatePlane();
            if (!face->IsConsistent())
                fault = "сетка не сходится с разрешением";
        }
        if (fault)
        {
            QTE_Printf("QTE_SerializeHelper::LoadTerrainFaces(): фейс ландшафта %u пропущен: %s\n", i, fault);
            delete face;
            continue;
        }
        face->m_pTexture = UseTexture(record.texture);
        m_TerrainFaceTable[i] = face;
    }
}

void QTE_SerializeHelper::LoadTerrainBrushes(const ExchangeTerrainBrush* records, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const ExchangeTerrainBrush& record = records[i];
        // A terrain brush is drawn and edited with all its six sides.
        if (record.faceCount != QTE_TerrainBrush::FACE_COUNT ||
            !FacesAvailable(m_TerrainFaceTable, record.firstFace, record.faceCount))
        {
            QTE_Printf("QTE_SerializeHelper::LoadTerrainBrushes(): браш ландшафта %u пропущен: фейсы %d..%d "
                       "недоступны\n",
                       i, record.firstFace, record.faceCount);
            continue;
        }
        auto* brush = new QTE_TerrainBrush;
        for (int f = 0; f < QTE_TerrainBrush::FACE_COUNT; ++f)
        {
            QTE_TerrainFace* face = std::exchange(m_TerrainFaceTable[record.firstFace + f], nullptr);
            face->m_pOwner = brush;
            brush->m_pFaces[f] = face;
        }
        brush->m_iGroupIndex = record.group;
        m_pDocument->AddTerrainBrush(brush);
        for (QTE_TerrainFace* face : brush->m_pFaces)
            face->m_pDocument = m_pDocument;
        brush->RecalcBounds();
    }
}

void QTE_SerializeHelper::ApplySkyName(const char* name)
{
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    QTE_RePlugin* render = m_pDocument->m_pRenderPlugin;
    if (!render || !plugins.getSkyList || !plugins.setSky)
        return;
    re_sky_s* skies = nullptr;
    int32_t count = plugins.getSkyList(render, &skies);
    for (int32_t i = 0; skies && i < count; ++i)
    {
        // The plug-in's name field need not end inside the record.
        char skyName[sizeof(skies[i].name) + 1];
        QTE_BoundedCopyField(skyName, sizeof(skyName), skies[i].name, sizeof(skies[i].name));
        if (strcasecmp(skyName, name) == 0)
        {
            plugins.setSky(render, i);
            return;
        }
    }
}
