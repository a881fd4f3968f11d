// Grouping and ungrouping of the selection, and the groups' colours.
#include "document/Document.h"

#include "core/ConsoleOutput.h"
#include "document/ObjectGroup.h"
#include "document/StatusText.h"

#include <algorithm>
#include <vector>

namespace
{
// Colours of groups, chosen by the id counter.
const uint8_t GROUP_COLORS[11][3] = {{255, 0, 0},     {0, 255, 0},     {0, 0, 255},    {255, 0, 255},
                                     {0, 255, 255},   {255, 255, 0},   {216, 222, 26}, {94, 15, 139},
                                     {141, 205, 193}, {211, 227, 151}, {235, 110, 68}};

using ObjectList = std::vector<QTE_SelectableObject*>;

bool Contains(const ObjectList& list, const QTE_SelectableObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Every entry is replaced by its parent group, once each, until only top-level objects remain.
ObjectList TopLevel(ObjectList list)
{
    for (;;)
    {
        ObjectList next;
        for (QTE_SelectableObject* entry : list)
        {
            QTE_SelectableObject* top = entry->m_pParentGroup ? entry->m_pParentGroup : entry;
            if (!Contains(next, top))
                next.push_back(top);
        }
        if (next == list)
            return list;
        list.swap(next);
    }
}

// As TopLevel, but an entry whose group is itself top-level stays, so that ungrouping dissolves the
// outermost group above each object.
ObjectList TopLevelForUngroup(ObjectList list)
{
    for (;;)
    {
        ObjectList next;
        for (QTE_SelectableObject* entry : list)
        {
            QTE_ObjectGroup* parent = entry->m_pParentGroup;
            if (!parent || !parent->m_pParentGroup)
                next.push_back(entry);
            else if (!Contains(next, parent))
                next.push_back(parent);
        }
        if (next == list)
            return list;
        list.swap(next);
    }
}
bool IsBrushEntity(QTE_SelectableObject* object)
{
    return object->Classify() == SO_ENTITY && static_cast<QTE_ObjectGroup*>(object)->m_Objects.count > 0;
}
} // namespace

Vector QTE_Document::TakeGroupColor()
{
    const uint8_t* rgb = GROUP_COLORS[++m_iLastObjectId % 11];
    return Vector(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f);
}

bool QTE_Document::DissolveGroup(QTE_ObjectGroup* group)
{
    if (!group)
        return false;
    // The links go both ways: the group's member list must not keep what leaves it, nor may anything it
    // lists keep pointing at it.
    while (group->m_Objects.count > 0)
        group->RemoveObject(group->m_Objects[group->m_Objects.count - 1]);
    for (QTE_SelectableObject* object : m_Objects)
    {
        if (object->m_pParentGroup == group)
            group->RemoveObject(object);
    }
    for (QTE_ObjectGroup* nested : m_Groups)
    {
        if (nested->m_pParentGroup == group)
            group->RemoveObject(nested);
    }
    QTE_ObjectGroup** entry = std::find(m_Groups.begin(), m_Groups.end(), group);
    if (entry == m_Groups.end())
        return false;

    // Nothing may keep pointing at the group once it is deleted.
    if (group->m_pParentGroup)
        group->m_pParentGroup->RemoveObject(group);
    m_Selection.count = static_cast<uint32_t>(std::remove(m_Selection.begin(), m_Selection.end(), group) -
                                              m_Selection.begin());
    const auto position = static_cast<uint32_t>(entry - m_Groups.begin());
    m_Groups.erase(position);
    // The later groups move down and their indices with them: no two groups share one, so undo finds its
    // objects' group by index, and a save, which writes positions, changes none an undo record keeps.
    for (uint32_t i = position; i < m_Groups.count; ++i)
        m_Groups[i]->m_iIndexInDocument = static_cast<int32_t>(i);
    delete group;
    RequestRedraw();
    MarkModified();
    return true;
}

QTE_ObjectGroup* QTE_Document::JoinNewGroup(QTE_SelectableObject* const* objects, uint32_t count,
                                            bool colorOfItsOwn)
{
    // Faces the face window lists in the selection belong to their brushes, never to a group: a group
    // dissolved by undo would leave them pointing at it.
    ObjectList groupable;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int kind = objects[i]->Classify();
        if (kind == SO_BRUSH || kind == SO_ENTITY || kind == SO_TERRAIN_BRUSH || kind == SO_OBJECT_GROUP)
            groupable.push_back(objects[i]);
    }
    ObjectList top = TopLevel(groupable);
    if (top.size() < 2)
    {
        QTE_Printf("Обьекты уже состоят в одной группе\n");
        return nullptr;
    }
    auto* group = new QTE_ObjectGroup("Безымянная");
    AddGroup(group);
    if (colorOfItsOwn)
        group->SetColor(TakeGroupColor());
    for (QTE_SelectableObject* entry : top)
    {
        entry->m_pParentGroup = group;
        // What undo and the files read as the object's group.
        entry->m_iGroupIndex = group->m_iIndexInDocument;
        entry->SetColor(group->m_vColor);
        group->AddObject(entry);
    }
    QTE_SetStatusText(4, "Группа из %d объектов", static_cast<int>(top.size()));
    return group;
}

QTE_ObjectGroup* QTE_Document::GroupObjects(QTE_SelectableObject* const* objects, uint32_t count)
{
    return JoinNewGroup(objects, count, true);
}

bool QTE_Document::MergeSelectionToGroup()
{
    if (m_Selection.count < 2)
    {
        QTE_Printf("Для группировки необходимо выделить не менее двух обьектов!\n");
        return false;
    }
    return JoinNewGroup(m_Selection.data, m_Selection.count, false) != nullptr;
}

bool QTE_Document::Ungroup()
{
    if (m_Selection.count < 2)
        return false;
    ObjectList top = TopLevelForUngroup(ObjectList(m_Selection.begin(), m_Selection.end()));
    if (top.size() == 1)
    {
        QTE_Printf("Обьекты уже состоят в одной группе\n");
        return false;
    }
    // A selected group may be dissolved through its members before its own turn comes.
    std::vector<QTE_ObjectGroup*> deleted;
    bool changed = false;
    for (QTE_SelectableObject* entry : top)
    {
        if (std::find(deleted.begin(), deleted.end(), entry) != deleted.end())
            continue;
        QTE_ObjectGroup* parent = entry->m_pParentGroup;
        // A brush entity is no group: unlinked, its brushes would look loose while the file, which writes
        // them by their entity, puts them back in it. The world takes them through its own command; the
        // entity itself leaves only a group it is in.
        if ((parent && parent->Classify() == SO_ENTITY) || (!parent && IsBrushEntity(entry)))
            continue;
        if (DissolveGroup(parent))
            deleted.push_back(parent);
        entry->m_pParentGroup = nullptr;
        entry->m_iGroupIndex = -1;
        entry->SetColor(TakeGroupColor());
        changed = true;
    }
    if (!changed)
    {
        QTE_Printf("Браши брашевой сущности не разгруппировываются: в мир их переносит \"Преобразовать в "
                   "мировой браш\"\n");
        return false;
    }
    // The objects leave their groups even where a group outlives them.
    MarkModified();
    QTE_SetStatusText(4, "%d объектов", static_cast<int>(m_Selection.count));
    return true;
}
