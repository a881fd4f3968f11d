/*
 * Writes the selection panel, panel 4, for the document's selection list. A set of the selected
 * pointers lets each object be checked for a selected group above it. Only objects with no
 * selected ancestor are counted. None gives the empty text, more than one the count text, and
 * exactly one a line by its kind.
 */
#include "document/SelectionStatus.h"

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/StatusText.h"

#include <unordered_set>

void QTE_ShowSelectionStatus(const QTE_Document& document)
{
    // A selected group or entity lists its members too: they are not counted as objects of their own.
    const std::unordered_set<const QTE_SelectableObject*> listed(document.m_Selection.begin(),
                                                                 document.m_Selection.end());
    const auto underListedGroup = [&listed](const QTE_SelectableObject* object)
    {
        // Walks the whole parent chain, so a brush inside a selected group inside another group is
        // also skipped. Example: group G and its brush B both selected; B's parent G is listed, so
        // only G counts and the group text shows G's member count.
        for (const QTE_ObjectGroup* group = object->m_pParentGroup; group; group = group->m_pParentGroup)
            if (listed.count(group))
                return true;
        return false;
    };
    QTE_SelectableObject* single = nullptr;
    int objects = 0;
    for (QTE_SelectableObject* object : document.m_Selection)
    {
        if (underListedGroup(object))
            continue;
        single = object;
        ++objects;
    }
    if (objects == 0)
    {
        QTE_SetStatusText(4, "Выбрано: < Нет >");
        return;
    }
    if (objects > 1)
    {
        // The number shown is the selection list's full length, members of selected groups
        // included, not the top-level count in objects.
        QTE_SetStatusText(4, "%d объектов", static_cast<int>(document.m_Selection.count));
        return;
    }
    switch (single->Classify())
    {
    case SO_BRUSH:
        QTE_SetStatusText(4, "Браш с %d гранями",
                          static_cast<int>(static_cast<const QTE_BrushObject*>(single)->m_Faces.count));
        break;
    case SO_ENTITY:
        QTE_SetStatusText(4, "%s", static_cast<const QTE_Entity*>(single)->StatusLine().c_str());
        break;
    case SO_OBJECT_GROUP:
        QTE_SetStatusText(4, "Группа из %d объектов",
                          static_cast<int>(static_cast<const QTE_ObjectGroup*>(single)->m_Objects.count));
        break;
    // Any other kind falls back to the list-length text.
    default:
        QTE_SetStatusText(4, "%d объектов", static_cast<int>(document.m_Selection.count));
        break;
    }
}
