#include "document/SelectionActions.h"

#include "core/ConsoleOutput.h"
#include "document/BoxGizmo.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/SelectionList.h"

#include <algorithm>

namespace
{
void CaptureIds(const QTE_Document* document, MiniVector<int32_t>& ids)
{
    ids.count = 0;
    for (const QTE_SelectableObject* object : document->m_Selection)
        ids.push_back(object->m_iObjectId);
}
} // namespace

void QTE_GizmoTracker::CaptureBefore(const QTE_BoxGizmo* gizmo)
{
    m_Before = {gizmo->IsVisible(), gizmo->m_vMins, gizmo->m_vMaxs};
}

void QTE_GizmoTracker::CaptureAfter(const QTE_BoxGizmo* gizmo)
{
    m_After = {gizmo->IsVisible(), gizmo->m_vMins, gizmo->m_vMaxs};
}

bool QTE_GizmoTracker::ChangesBox() const
{
    if (m_Before.visible != m_After.visible)
        return true;
    return m_After.visible && (m_Before.mins != m_After.mins || m_Before.maxs != m_After.maxs);
}

void QTE_GizmoTracker::Apply(const State& state)
{
    QTE_BoxGizmo* gizmo = m_pDocument->m_pBoxGizmo;
    if (state.visible)
        gizmo->Show();
    else
        gizmo->Hide();
    gizmo->m_vMins = state.mins;
    gizmo->m_vMaxs = state.maxs;
}

void QTE_GizmoTracker::Undo()
{
    Apply(m_Before);
}

void QTE_GizmoTracker::Redo()
{
    Apply(m_After);
}

void QTE_SelectAction::CaptureBefore(const QTE_Document* document)
{
    CaptureIds(document, m_IdsBefore);
}

void QTE_SelectAction::CaptureAfter(const QTE_Document* document)
{
    CaptureIds(document, m_IdsAfter);
}

bool QTE_SelectAction::ChangesSelection() const
{
    return !std::equal(m_IdsBefore.begin(), m_IdsBefore.end(), m_IdsAfter.begin(), m_IdsAfter.end());
}

void QTE_SelectAction::Apply(const MiniVector<int32_t>& ids, bool tellObjects)
{
    m_pDocument->ClearSelection();
    for (int32_t id : ids)
    {
        QTE_SelectableObject* object = m_pDocument->FindObjectById(id);
        // A hidden object is never selected: hiding took it out of the selection.
        if (!object || !object->m_bVisible)
            continue;
        // Once only: an entity told before its brushes has listed them already.
        QTE_AddUniqueSelectable(m_pDocument->m_Selection, object);
        object->m_bSelected = true;
        if (!tellObjects)
            continue;
        object->OnSelect(nullptr);
        // As a click does: a brush of an entity or group selects the whole of it.
        if (QTE_SelectableObject* outermost = QTE_Outermost(object); outermost != object)
            outermost->OnSelect(nullptr);
    }
}

void QTE_SelectAction::Undo()
{
    Apply(m_IdsBefore, true);
}

void QTE_SelectAction::Redo()
{
    // The ids are taken before a picked entity or group selects its members, so the objects are told on
    // redo as on undo: the selection comes back with the members the click gave it.
    Apply(m_IdsAfter, true);
}

void QTE_EntityTransformAction::CaptureBefore(QTE_Entity* entity)
{
    m_iObjectId = entity->m_iObjectId;
    m_vCentreBefore = entity->BoundsCentre();
}

void QTE_EntityTransformAction::CaptureAfter(QTE_Entity* entity)
{
    m_vCentreAfter = entity->BoundsCentre();
}

void QTE_EntityTransformAction::Apply(const Vector& centre)
{
    QTE_SelectableObject* object = m_pDocument->FindObjectById(m_iObjectId);
    if (!object || object->Classify() != SO_ENTITY)
    {
        QTE_Printf("%s: сущность %d не найдена, действие пропущено\n", Name(), m_iObjectId);
        return;
    }
    auto* entity = static_cast<QTE_Entity*>(object);
    entity->SetOrigin(centre);
    if (entity->PointKind() == QTE_Entity::POINT_ENTITY)
        QTE_CullTreeNode::RelinkObject(m_pDocument->m_pCullTree, entity);
}

void QTE_EntityTransformAction::Undo()
{
    Apply(m_vCentreBefore);
}

void QTE_EntityTransformAction::Redo()
{
    Apply(m_vCentreAfter);
}
