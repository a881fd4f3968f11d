/*
 * Records and restores, as one undo step, which group or entity each brush, entity, terrain brush
 * and plain group belongs to. It also records member order, group names and visibility, group and
 * entity indices, and colours. QTE_RecordRegrouping captures the document before a command and
 * again after it succeeds, and CaptureAfter drops from both captures every object record and
 * member list that did not change. Undo and Redo hand the before or after state to Apply. Apply
 * recreates missing groups, relinks objects, dissolves groups the state does not list, sorts the
 * group list into the recorded order, then writes back the per-object fields and member orders.
 * Lookups go through an id table built per pass, not a search of the document per record.
 */
#include "document/MembershipAction.h"

#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/ObjectGroup.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace
{
using ObjectsById = std::unordered_map<int32_t, QTE_SelectableObject*>;

bool IsRecorded(QTE_SelectableObject* object)
{
    const int kind = object->Classify();
    // Only these three kinds are captured, looked up and relinked; any other object is left alone.
    return kind == SO_BRUSH || kind == SO_ENTITY || kind == SO_TERRAIN_BRUSH;
}

// The document's recorded objects and plain groups by id; one lookup table per use keeps a command on a
// large map linear.
ObjectsById IndexObjects(const QTE_Document& document)
{
    // Groups go in after objects, and emplace keeps the first entry for an id, so a group sharing
    // an object's id is not found by it.
    ObjectsById objects;
    for (QTE_SelectableObject* object : document.m_Objects)
    {
        if (IsRecorded(object))
            objects.emplace(object->m_iObjectId, object);
    }
    for (QTE_ObjectGroup* group : document.m_Groups)
        objects.emplace(group->m_iObjectId, group);
    return objects;
}

QTE_SelectableObject* Find(const ObjectsById& objects, int32_t id)
{
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second;
}

// A plain group or an entity, which alone hold members.
QTE_ObjectGroup* FindOwner(const ObjectsById& objects, int32_t id)
{
    // Id 0 means no parent. A found object of any other kind also yields null, so Relink then only
    // takes the object out of its old owner.
    QTE_SelectableObject* owner = id ? Find(objects, id) : nullptr;
    const int kind = owner ? owner->Classify() : 0;
    return kind == SO_OBJECT_GROUP || kind == SO_ENTITY ? static_cast<QTE_ObjectGroup*>(owner) : nullptr;
}

// Moves the object into the parent's members without passing any colour on: the recorded colours are set
// afterwards, each on its own object.
void Relink(QTE_SelectableObject* object, QTE_ObjectGroup* parent)
{
    // An unchanged parent returns at once and keeps the object's place among the members.
    // Otherwise the old owner drops it first, so it is never listed in two owners.
    if (object->m_pParentGroup == parent)
        return;
    if (QTE_ObjectGroup* old = object->m_pParentGroup)
        old->RemoveObject(object);
    if (!parent)
        return;
    object->m_pParentGroup = parent;
    // The object is appended at the end; Apply puts the members in order afterwards from the
    // recorded lists.
    parent->m_Objects.push_back(object);
    // A brush entity is drawn through its brushes, never as a box of its own.
    if (parent->Classify() == SO_ENTITY)
        QTE_CullTree_UnlinkObject(parent);
}

// The members listed come first in the listed order; any others keep theirs after them.
void Reorder(QTE_ObjectGroup* owner, const std::vector<int32_t>& ids)
{
    // Example: ids {7, 3} and members 3, 9, 7 sort to 7, 3, 9. The unlisted 9 ranks ids.size(),
    // after every listed one, and stable_sort keeps unlisted members in their current order.
    std::unordered_map<int32_t, size_t> rank;
    for (size_t i = 0; i < ids.size(); ++i)
        rank.emplace(ids[i], i);
    const auto rankOf = [&rank, &ids](const QTE_SelectableObject* member)
    {
        const auto found = rank.find(member->m_iObjectId);
        return found == rank.end() ? ids.size() : found->second;
    };
    std::stable_sort(owner->m_Objects.begin(), owner->m_Objects.end(),
                     [&rankOf](const QTE_SelectableObject* a, const QTE_SelectableObject* b)
                     { return rankOf(a) < rankOf(b); });
}
} // namespace

QTE_MembershipAction::State QTE_MembershipAction::Capture(const QTE_Document* document)
{
    State state;
    const auto addObject = [&state](QTE_SelectableObject* object)
    {
        ObjectState record;
        record.id = object->m_iObjectId;
        // 0 records no parent, which FindOwner reads back as none.
        record.parentId = object->m_pParentGroup ? object->m_pParentGroup->m_iObjectId : 0;
        record.groupIndex = object->m_iGroupIndex;
        if (object->Classify() == SO_BRUSH)
            record.entityIndex = static_cast<QTE_BrushObject*>(object)->m_iEntity;
        record.colour = object->m_vColor;
        state.objects.push_back(record);
    };
    const auto addMembers = [&state](const QTE_ObjectGroup* owner)
    {
        Members list{owner->m_iObjectId, {}};
        list.ids.reserve(owner->m_Objects.count);
        for (const QTE_SelectableObject* member : owner->m_Objects)
            list.ids.push_back(member->m_iObjectId);
        state.members.push_back(std::move(list));
    };
    // Groups are recorded in the document's order, which Apply restores, each with its name,
    // visibility, membership record and member list.
    for (QTE_ObjectGroup* group : document->m_Groups)
    {
        GroupState record;
        record.id = group->m_iObjectId;
        record.visible = group->m_bVisible;
        QTE_BoundedCopy(record.name, sizeof(record.name), group->m_szName);
        state.groups.push_back(record);
        addObject(group);
        addMembers(group);
    }
    // Among the objects, only entities carry member lists of their own.
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (!IsRecorded(object))
            continue;
        addObject(object);
        if (object->Classify() == SO_ENTITY)
            addMembers(static_cast<QTE_ObjectGroup*>(object));
    }
    return state;
}

void QTE_MembershipAction::CaptureBefore(const QTE_Document* document)
{
    m_Before = Capture(document);
}

void QTE_MembershipAction::CaptureAfter(const QTE_Document* document)
{
    m_After = Capture(document);
    // Whatever is the same in both captures is dropped from both.
    const auto sameObject = [](const ObjectState& a, const ObjectState& b)
    {
        // Colours compare exactly, component by component. A record whose id is in only one
        // capture is never dropped.
        return a.parentId == b.parentId && a.groupIndex == b.groupIndex && a.entityIndex == b.entityIndex &&
               a.colour.x == b.colour.x && a.colour.y == b.colour.y && a.colour.z == b.colour.z;
    };
    std::unordered_map<int32_t, const ObjectState*> before;
    for (const ObjectState& record : m_Before.objects)
        before.emplace(record.id, &record);
    // An id dropped here means Apply leaves that object's parent, indices and colour as they
    // stand, whichever state it applies.
    std::unordered_map<int32_t, bool> unchanged;
    for (const ObjectState& record : m_After.objects)
    {
        const auto found = before.find(record.id);
        if (found != before.end() && sameObject(*found->second, record))
            unchanged.emplace(record.id, true);
    }
    const auto dropUnchanged = [&unchanged](std::vector<ObjectState>& objects)
    {
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [&unchanged](const ObjectState& record)
                                     { return unchanged.count(record.id) > 0; }),
                      objects.end());
    };
    dropUnchanged(m_Before.objects);
    dropUnchanged(m_After.objects);

    std::unordered_map<int32_t, const Members*> beforeMembers;
    for (const Members& list : m_Before.members)
        beforeMembers.emplace(list.ownerId, &list);
    std::unordered_map<int32_t, bool> sameMembers;
    for (const Members& list : m_After.members)
    {
        const auto found = beforeMembers.find(list.ownerId);
        // Lists compare element by element, so a change of member order alone keeps both lists.
        if (found != beforeMembers.end() && found->second->ids == list.ids)
            sameMembers.emplace(list.ownerId, true);
    }
    const auto dropSame = [&sameMembers](std::vector<Members>& lists)
    {
        lists.erase(std::remove_if(lists.begin(), lists.end(),
                                   [&sameMembers](const Members& list)
                                   { return sameMembers.count(list.ownerId) > 0; }),
                    lists.end());
    };
    dropSame(m_Before.members);
    dropSame(m_After.members);
}

void QTE_MembershipAction::Apply(const State& state)
{
    QTE_Document* document = m_pDocument;
    if (!document)
        return;
    ObjectsById objects = IndexObjects(*document);
    for (const GroupState& record : state.groups)
    {
        // A recorded group missing from the document is created again, with its recorded id,
        // before any relinking, so its members can find it.
        if (Find(objects, record.id))
            continue;
        auto* group = new QTE_ObjectGroup(record.name);
        document->AddGroup(group);
        group->m_iObjectId = record.id;
        objects.emplace(record.id, group);
    }
    for (const ObjectState& record : state.objects)
    {
        if (QTE_SelectableObject* object = Find(objects, record.id))
            Relink(object, FindOwner(objects, record.parentId));
    }

    std::unordered_map<int32_t, size_t> order;
    for (size_t i = 0; i < state.groups.size(); ++i)
        order.emplace(state.groups[i].id, i);
    // Groups the state doesn't list are collected first and dissolved after the loop, so the loop
    // over m_Groups does not run while groups are dissolved.
    std::vector<QTE_ObjectGroup*> gone;
    for (QTE_ObjectGroup* group : document->m_Groups)
    {
        if (!order.count(group->m_iObjectId))
            gone.push_back(group);
    }
    for (QTE_ObjectGroup* group : gone)
        document->DissolveGroup(group);
    // A save writes each group at its place in the list, which its members' records name.
    std::stable_sort(document->m_Groups.begin(), document->m_Groups.end(),
                     [&order](const QTE_ObjectGroup* a, const QTE_ObjectGroup* b)
                     { return order.at(a->m_iObjectId) < order.at(b->m_iObjectId); });
    for (uint32_t i = 0; i < document->m_Groups.count; ++i)
    {
        QTE_ObjectGroup* group = document->m_Groups[i];
        const GroupState& record = state.groups[order.at(group->m_iObjectId)];
        // Each group's index is renumbered from its sorted place.
        group->m_iIndexInDocument = static_cast<int32_t>(i);
        group->m_bVisible = record.visible;
        QTE_BoundedCopy(group->m_szName, sizeof(group->m_szName), record.name);
    }

    // The table is rebuilt because groups were created and dissolved above; the old one could
    // point at dissolved groups.
    objects = IndexObjects(*document);
    for (const ObjectState& record : state.objects)
    {
        QTE_SelectableObject* object = Find(objects, record.id);
        if (!object)
            continue;
        object->m_vColor = record.colour;
        object->m_iGroupIndex = record.groupIndex;
        if (object->Classify() == SO_BRUSH)
            static_cast<QTE_BrushObject*>(object)->m_iEntity = record.entityIndex;
    }
    for (const Members& list : state.members)
    {
        if (QTE_ObjectGroup* owner = FindOwner(objects, list.ownerId))
        {
            Reorder(owner, list.ids);
            // Only plain groups recompute their bounds; entities are left as they are.
            if (owner->Classify() == SO_OBJECT_GROUP)
                owner->UpdateBounds();
        }
    }
    document->RequestRedraw();
}

void QTE_MembershipAction::Undo()
{
    Apply(m_Before);
}

void QTE_MembershipAction::Redo()
{
    Apply(m_After);
}

bool QTE_RecordRegrouping(QTE_Document* document, const char* name, const std::function<bool()>& command)
{
    // If the command returns false, nothing is pushed and the action is destroyed with its
    // capture. The command's own changes stay as they are.
    auto action = std::make_unique<QTE_MembershipAction>(name);
    action->CaptureBefore(document);
    if (!command())
        return false;
    action->CaptureAfter(document);
    // The history takes ownership of the released action.
    document->m_pHistory->PushAction(action.release());
    return true;
}
