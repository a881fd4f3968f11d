/*
 * Records and replays one replace command. The Record functions turn each removed or added brush,
 * entity or terrain brush into a step holding its deletion record. Each new group becomes a step
 * holding its id, index, parent, visibility, colour and name. Run plays one step either way,
 * making or dissolving a group or redoing or undoing a deletion record; Undo walks the steps
 * backwards and Redo forwards. Push releases a finished action to the document's history.
 */
#include "document/ReplaceAction.h"

#include "core/common/BoundedCopy.h"
#include "document/BrushActions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/EntityDeleteAction.h"
#include "document/HistoryTracker.h"
#include "document/ObjectGroup.h"
#include "document/ObjectPlace.h"
#include "document/TerrainBrush.h"
#include "document/TerrainDeleteAction.h"

#include <algorithm>

namespace
{
// The deletion record of the object as it stands; null for objects that are not recorded.
std::unique_ptr<QTE_ObjectAction> CaptureDeletion(QTE_SelectableObject* object)
{
    switch (object->Classify())
    {
    case SO_BRUSH:
    {
        auto action = std::make_unique<QTE_BrushDeleteAction>();
        action->Capture(static_cast<QTE_BrushObject*>(object));
        return action;
    }
    case SO_ENTITY:
    {
        // The world entity gets no record, so Record drops it and no step can delete or recreate
        // it.
        if (object->m_pDocument && object == object->m_pDocument->m_pWorldspawn)
            return nullptr;
        auto action = std::make_unique<QTE_EntityDeleteAction>();
        action->Capture(static_cast<QTE_Entity*>(object));
        return action;
    }
    case SO_TERRAIN_BRUSH:
    {
        auto action = std::make_unique<QTE_TerrainDeleteAction>();
        action->Capture(static_cast<QTE_TerrainBrush*>(object));
        return action;
    }
    default:
        return nullptr;
    }
}
} // namespace

void QTE_ReplaceAction::Record(QTE_SelectableObject* object, bool added)
{
    Step step;
    step.deletion = CaptureDeletion(object);
    // An object without a deletion record adds no step at all.
    if (!step.deletion)
        return;
    step.added = added;
    // Only a brush keeps its id and colour, so Run can repaint it after bringing it back.
    if (object->Classify() == SO_BRUSH)
    {
        step.brushId = object->m_iObjectId;
        step.brushColour = object->m_vColor;
    }
    m_Steps.push_back(std::move(step));
}

void QTE_ReplaceAction::RecordRemoval(QTE_SelectableObject* object)
{
    Record(object, false);
}

void QTE_ReplaceAction::RecordAddition(QTE_SelectableObject* object)
{
    // A point entity's keys take its place now, as saving would write it: otherwise the key lands wherever
    // the first save after it finds the list, and a redo, which brings back this record, puts it elsewhere.
    if (object->Classify() == SO_ENTITY)
        static_cast<QTE_Entity*>(object)->WriteOriginKey();
    Record(object, true);
}

void QTE_ReplaceAction::RecordNewGroup(const QTE_ObjectGroup* group)
{
    if (!group)
        return;
    Step step;
    step.group.id = group->m_iObjectId;
    step.group.index = group->m_iIndexInDocument;
    step.group.parentIndex = QTE_PlainGroupIndex(group);
    step.group.visible = group->m_bVisible;
    step.group.colour = group->m_vColor;
    QTE_BoundedCopy(step.group.name, sizeof(step.group.name), group->m_szName);
    m_Steps.push_back(std::move(step));
}

void QTE_ReplaceAction::RecordAdditionsSince(const QTE_Document* document, uint32_t groupCount,
                                             int32_t lastId)
{
    // Groups past index groupCount are the new ones; std::min makes a count larger than the list
    // give an empty range instead of one starting past the end.
    std::vector<const QTE_ObjectGroup*> groups(document->m_Groups.begin() +
                                                   std::min(groupCount, document->m_Groups.count),
                                               document->m_Groups.end());
    // A group is made again only once the group it belongs to is there.
    while (!groups.empty())
    {
        // Takes the first group whose parent is not still waiting. For new groups A (parent B)
        // then B, B goes first and A next.
        auto ready = std::find_if(
            groups.begin(), groups.end(),
            [&groups](const QTE_ObjectGroup* group)
            { return std::find(groups.begin(), groups.end(), group->m_pParentGroup) == groups.end(); });
        // When every waiting group's parent is also waiting, the first one goes anyway, so the
        // loop always ends.
        if (ready == groups.end())
            ready = groups.begin();
        RecordNewGroup(*ready);
        groups.erase(ready);
    }
    // Entities come before other objects, so redo brings an entity back before the brushes that
    // join it.
    for (QTE_Entity* entity : document->m_Entities)
    {
        if (entity->m_iObjectId > lastId)
            RecordAddition(entity);
    }
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        // Entities were recorded above; skipping them here keeps any entity from getting two
        // steps.
        if (object->m_iObjectId > lastId && object->Classify() != SO_ENTITY)
            RecordAddition(object);
    }
}

void QTE_ReplaceAction::RemoveIfEmptied(QTE_Document& document, QTE_ObjectGroup* owner)
{
    if (!owner || owner->Classify() != SO_ENTITY || owner->m_Objects.count > 0 ||
        owner == document.m_pWorldspawn)
        return;
    // Recorded before the removal, so the capture sees the entity still in the map.
    RecordRemoval(owner);
    document.RemoveObject(owner);
}

void QTE_ReplaceAction::Push(std::unique_ptr<QTE_ReplaceAction> action, QTE_Document* document)
{
    // An action that is not pushed is freed by its unique_ptr when Push returns.
    if (!action->m_Steps.empty() && document)
        document->m_pHistory->PushAction(action.release());
}

// A group made again takes its id, index and colour back, so that the objects redone after it find
// it and the map saves as the command left it.
void QTE_ReplaceAction::MakeGroup(const NewGroup& record)
{
    auto* group = new QTE_ObjectGroup(record.name);
    m_pDocument->AddGroup(group);
    // The recorded id is written after AddGroup, so it stands whatever AddGroup left there.
    group->m_iObjectId = record.id;
    QTE_PlaceGroupAtIndex(group, record.index);
    group->m_bVisible = record.visible;
    group->SetColor(record.colour);
    // A parentIndex of -1 means the group joined no plain group.
    if (record.parentIndex != -1)
        QTE_RejoinPlainGroup(group, record.parentIndex);
}

void QTE_ReplaceAction::DropGroup(const NewGroup& record)
{
    const auto found =
        std::find_if(m_pDocument->m_Groups.begin(), m_pDocument->m_Groups.end(),
                     [&record](const QTE_ObjectGroup* group) { return group->m_iObjectId == record.id; });
    // A group that is already gone leaves nothing to dissolve.
    if (found != m_pDocument->m_Groups.end())
        m_pDocument->DissolveGroup(*found);
}

void QTE_ReplaceAction::Run(Step& step, bool forward)
{
    if (!step.deletion)
    {
        if (forward)
            MakeGroup(step.group);
        else
            DropGroup(step.group);
        return;
    }
    step.deletion->m_pDocument = m_pDocument;
    // Forward a removed object goes again and an added one comes back.
    if (forward != step.added)
    {
        step.deletion->Redo();
        return;
    }
    step.deletion->Undo();
    // A brushId of 0 means no brush to repaint. A brush id that finds nothing is skipped.
    if (QTE_SelectableObject* brush = step.brushId ? m_pDocument->FindObjectById(step.brushId) : nullptr)
        brush->SetColor(step.brushColour);
}

void QTE_ReplaceAction::Undo()
{
    if (!m_pDocument)
        return;
    // In reverse, objects leave before the groups they joined are dissolved.
    for (auto step = m_Steps.rbegin(); step != m_Steps.rend(); ++step)
        Run(*step, false);
}

void QTE_ReplaceAction::Redo()
{
    if (!m_pDocument)
        return;
    // The selection is cleared before any step runs, as when the command first ran.
    if (m_bLeavesNothingSelected)
        m_pDocument->ClearSelection();
    for (Step& step : m_Steps)
        Run(step, true);
}
