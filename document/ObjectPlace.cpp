/*
 * Puts objects and groups back where undo needs them. An object's indices in the document's
 * object, entity and terrain lists and among its parent's members are captured, and after undo
 * appends it again it is rotated from the end back to those indices. A missing group is remade
 * under its old index and sorted among the others by index. The joining helpers link an object to
 * its group or brush entity, optionally keeping the object's own colour.
 */
#include "document/ObjectPlace.h"

#include "document/CullTree.h"
#include "document/Document.h"
#include "document/Entity.h"

#include <algorithm>

namespace
{
// Position of the first occurrence, or -1; each document list is searched with the object whatever
// its type, so a plain brush yields -1 in the entity list.
template <typename T> int32_t IndexIn(const MiniVector<T*>& list, const void* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

// The item, last in the list, moves to the index; later items move up one.
template <typename T> void MoveLastTo(MiniVector<T*>& list, const void* item, int32_t index)
{
    // Acts only on an item that is last, so a place of -1, or an object not just appended, leaves
    // the list as it is.
    if (index < 0 || list.count == 0 || list[list.count - 1] != item)
        return;
    // Clamped: index 7 in a list of four entries gives target 3, leaving the item last.
    const uint32_t target = std::min(static_cast<uint32_t>(index), list.count - 1);
    // For example, [A, B, C, X] with index 1 becomes [A, X, B, C].
    std::rotate(list.begin() + target, list.end() - 1, list.end());
}
} // namespace

QTE_ObjectPlace QTE_CapturePlace(const QTE_SelectableObject* object)
{
    QTE_ObjectPlace place;
    if (const QTE_Document* document = object->m_pDocument)
    {
        place.objectIndex = IndexIn(document->m_Objects, object);
        place.entityIndex = IndexIn(document->m_Entities, object);
        place.terrainIndex = IndexIn(document->m_TerrainBrushes, object);
    }
    if (const QTE_ObjectGroup* parent = object->m_pParentGroup)
        place.memberIndex = IndexIn(parent->m_Objects, object);
    return place;
}

void QTE_RestorePlace(QTE_SelectableObject* object, const QTE_ObjectPlace& place)
{
    if (QTE_Document* document = object->m_pDocument)
    {
        MoveLastTo(document->m_Objects, object, place.objectIndex);
        MoveLastTo(document->m_Entities, object, place.entityIndex);
        MoveLastTo(document->m_TerrainBrushes, object, place.terrainIndex);
        // The entity's stored index is read back from where it actually landed, which differs from
        // the captured one when the move was clamped.
        if (place.entityIndex >= 0)
            static_cast<QTE_Entity*>(object)->m_iIndexInDocument = IndexIn(document->m_Entities, object);
    }
    if (QTE_ObjectGroup* parent = object->m_pParentGroup)
        MoveLastTo(parent->m_Objects, object, place.memberIndex);
}

QTE_ObjectGroup* QTE_GroupForIndex(QTE_SelectableObject* object, int32_t index)
{
    QTE_Document* document = object->m_pDocument;
    if (index == -1 || !document)
        return nullptr;
    if (QTE_ObjectGroup* group = document->FindGroupByIndex(index))
        return group;
    // The group is gone, so an empty one is made and given the wanted index.
    auto* group = new QTE_ObjectGroup("Безымянная");
    document->AddGroup(group);
    QTE_PlaceGroupAtIndex(group, index);
    return group;
}

void QTE_PlaceGroupAtIndex(QTE_ObjectGroup* group, int32_t index)
{
    // Set before counting, so the group, with an index not lower than its own, is never counted
    // among the groups before it.
    group->m_iIndexInDocument = index;
    QTE_Document* document = group->m_pDocument;
    if (!document)
        return;
    // Groups remade in another order than they were made (a parent before its members) still end up
    // in the order of their indices.
    const auto before =
        std::count_if(document->m_Groups.begin(), document->m_Groups.end(),
                      [index](const QTE_ObjectGroup* other) { return other->m_iIndexInDocument < index; });
    MoveLastTo(document->m_Groups, group, static_cast<int32_t>(before));
}

int32_t QTE_PlainGroupIndex(const QTE_SelectableObject* object)
{
    QTE_ObjectGroup* parent = object->m_pParentGroup;
    // A brush entity parent classifies as SO_ENTITY, so it yields -1 like no parent.
    return parent && parent->Classify() == SO_OBJECT_GROUP ? parent->m_iIndexInDocument : -1;
}

void QTE_RejoinPlainGroup(QTE_SelectableObject* object, int32_t index)
{
    if (QTE_ObjectGroup* group = QTE_GroupForIndex(object, index))
    {
        // Set only when a group was found; for -1 or no document the object stays ungrouped and
        // keeps its group index.
        object->m_iGroupIndex = index;
        QTE_RejoinParent(object, group);
    }
}

void QTE_JoinParent(QTE_SelectableObject* object, QTE_ObjectGroup* parent)
{
    if (!parent)
        return;
    object->m_pParentGroup = parent;
    // AddObject paints the parent's colour onto the object; QTE_RejoinParent undoes that
    // afterwards.
    parent->AddObject(object);
    // A brush entity is drawn through its brushes, never as a box of its own.
    if (parent->Classify() == SO_ENTITY)
        QTE_CullTree_UnlinkObject(parent);
}

void QTE_RejoinParent(QTE_SelectableObject* object, QTE_ObjectGroup* parent)
{
    // Saved before joining because the join overwrites the object's colour with the parent's.
    const Vector colour = object->m_vColor;
    QTE_JoinParent(object, parent);
    object->SetColor(colour);
}
