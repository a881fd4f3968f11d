/*
 * Walks a loaded document and aborts through FuzzFail at the first broken link or non-finite
 * number. FuzzCheckDocument first sets the file-wide numbers flag. It then sends each object of
 * the object list, by its Classify kind, to the brush, entity or terrain checks. Next it checks
 * each group's own index and membership, and that every entity key and value ends with a zero
 * inside its array. FuzzCheckEmpty only looks at kinds and group count, to check that a refused
 * load kept no brush, entity or terrain beyond the world entity, and no group.
 */
#include "fuzz/support/DocumentCheck.h"

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstring>

namespace
{
// Set by each FuzzCheckDocument call and read by the helpers below. When false, bounds, points and
// planes skip the finiteness checks, but links and indices are still checked.
bool g_numbersChecked = true;

// Groups and entities both hold members.
bool Holds(const QTE_Document& document, const QTE_ObjectGroup* group)
{
    // A parent link may name an object group or an entity, so both lists are searched by pointer.
    for (const QTE_ObjectGroup* own : document.m_Groups)
        if (own == group)
            return true;
    for (const QTE_Entity* entity : document.m_Entities)
        if (entity == group)
            return true;
    return false;
}

// The object's group link and index agree and name a group of the document.
void CheckGroupLink(const QTE_Document& document, const QTE_SelectableObject* object, const char* what)
{
    // An index of -1 means no group; any other must lie inside m_Groups. For example, with 3
    // groups the indices -1 to 2 pass and 3 fails.
    const int32_t index = object->m_iGroupIndex;
    if (index < -1 || index >= static_cast<int32_t>(document.m_Groups.count))
        FuzzFail("%s has group index %d of %u groups", what, index, document.m_Groups.count);
    if (object->m_pParentGroup && !Holds(document, object->m_pParentGroup))
        FuzzFail("%s belongs to a group or entity the document does not hold", what);
}

void CheckBounds(const QTE_SelectableObject* object, const char* what)
{
    if (!g_numbersChecked)
        return;
    FuzzCheckFinite(object->m_Bounds.mins, what);
    FuzzCheckFinite(object->m_Bounds.maxs, what);
}

void CheckPlane(const Vector& normal, float distance, const char* what)
{
    FuzzCheckFinite(normal, what);
    // The distance is checked by placing it in x, so a failure prints it as the first of three
    // numbers.
    FuzzCheckFinite(Vector(distance, 0, 0), what);
}

void CheckBrush(const QTE_Document& document, const QTE_BrushObject* brush)
{
    CheckBounds(brush, "brush bounds");
    CheckGroupLink(document, brush, "brush");
    // Only the lower bound is checked here, with -1 meaning no entity.
    if (brush->m_iEntity < -1)
        FuzzFail("brush has entity index %d", brush->m_iEntity);
    for (const QTE_MapFace* face : brush->m_Faces)
    {
        // A null face fails, and so does a face whose owner pointer does not lead back to this
        // brush.
        if (!face || face->m_pOwner != brush)
            FuzzFail("a face of a brush is missing or names another owner");
        // This is checked before the point loop below reads m_pVertices, so a negative count or a
        // missing block fails instead of being read.
        if (face->m_iVertexCount < 0 || (face->m_iVertexCount > 0 && !face->m_pVertices))
            FuzzFail("a face has %d points but no point block", face->m_iVertexCount);
        for (int i = 0; g_numbersChecked && i < face->m_iVertexCount; ++i)
            FuzzCheckFinite(face->m_pVertices[i], "face point");
        if (g_numbersChecked)
            CheckPlane(face->m_Plane.normal, face->m_Plane.dist, "face plane");
    }
}

void CheckTerrain(const QTE_Document& document, const QTE_TerrainBrush* terrain)
{
    CheckBounds(terrain, "terrain bounds");
    CheckGroupLink(document, terrain, "terrain brush");
    for (const QTE_TerrainFace* face : terrain->m_pFaces)
    {
        // A null terrain face is skipped, whereas a null brush face fails.
        if (!face)
            continue;
        if (g_numbersChecked)
            CheckPlane(face->m_vNormal, face->m_fDistance, "terrain plane");
        for (const Vector& point : face->m_GridVertices)
            if (g_numbersChecked)
                FuzzCheckFinite(point, "terrain point");
        // Each index must be below the grid's point count, whatever the numbers flag. For example,
        // with 9 points, index 8 passes and 9 fails.
        for (unsigned short index : face->m_Indices)
            if (index >= face->m_GridVertices.count)
                FuzzFail("terrain index %u of %u points", index, face->m_GridVertices.count);
    }
}
} // namespace

void FuzzCheckDocument(const QTE_Document& document, bool numbersChecked)
{
    g_numbersChecked = numbersChecked;
    for (const QTE_SelectableObject* object : document.m_Objects)
    {
        if (!object)
            FuzzFail("the object list holds a null");
        // Kinds other than these three are left unchecked.
        switch (const_cast<QTE_SelectableObject*>(object)->Classify())
        {
        case SO_BRUSH:
            CheckBrush(document, static_cast<const QTE_BrushObject*>(object));
            break;
        case SO_ENTITY:
            CheckBounds(object, "entity bounds");
            CheckGroupLink(document, object, "entity");
            break;
        case SO_TERRAIN_BRUSH:
            CheckTerrain(document, static_cast<const QTE_TerrainBrush*>(object));
            break;
        default:
            break;
        }
    }
    for (uint32_t i = 0; i < document.m_Groups.count; ++i)
    {
        const QTE_ObjectGroup* group = document.m_Groups[i];
        // A group's stored index must equal its position in m_Groups.
        if (group->m_iIndexInDocument != static_cast<int32_t>(i))
            FuzzFail("group %u keeps index %d", i, group->m_iIndexInDocument);
        CheckGroupLink(document, group, "group");
        // Membership must run both ways: each member's parent link names this group.
        for (const QTE_SelectableObject* member : group->m_Objects)
            if (member->m_pParentGroup != group)
                FuzzFail("a member of group %u names another group", i);
    }
    for (const QTE_Entity* entity : document.m_Entities)
        for (const qteObjectKeyValue_s& key : entity->m_Keys)
            if (!memchr(key.key, 0, sizeof(key.key)) || !memchr(key.value, 0, sizeof(key.value)))
                FuzzFail("a key or value of an entity has no terminating zero");
}

void FuzzCheckEmpty(const QTE_Document& document)
{
    for (const QTE_SelectableObject* object : document.m_Objects)
    {
        const int kind = const_cast<QTE_SelectableObject*>(object)->Classify();
        // The world entity is the only brush, entity or terrain object allowed. Objects of other
        // kinds are ignored.
        if ((kind == SO_BRUSH || kind == SO_ENTITY || kind == SO_TERRAIN_BRUSH) &&
            object != document.m_pWorldspawn)
            FuzzFail("a refused load left an object of kind %d in the document", kind);
    }
    if (document.m_Groups.count)
        FuzzFail("a refused load left %u groups in the document", document.m_Groups.count);
}
