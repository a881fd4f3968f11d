#include "document/SelectionActions.h"

#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "document/SelectionList.h"

#include <algorithm>
#include <cstring>

namespace
{
void CaptureIds(const QTE_Document* document, MiniVector<QTE_SelectAction::Entry>& ids)
{
    ids.count = 0;
    for (QTE_SelectableObject* object : document->m_Selection)
    {
        if (object->Classify() != SO_MAP_FACE)
        {
            ids.push_back({object->m_iObjectId, -1});
            continue;
        }
        auto* face = static_cast<QTE_MapFace*>(object);
        QTE_SelectableObject* owner = face->m_pOwner;
        if (!owner || owner->Classify() != SO_BRUSH)
            continue;
        const MiniVector<QTE_MapFace*>& faces = static_cast<QTE_BrushObject*>(owner)->m_Faces;
        for (uint32_t i = 0; i < faces.count; ++i)
        {
            if (faces[i] == face)
                ids.push_back({owner->m_iObjectId, static_cast<int32_t>(i)});
        }
    }
}

// The face of that index of the brush of that id; null when either is gone.
QTE_MapFace* FindFace(const QTE_Document* document, const QTE_SelectAction::Entry& entry)
{
    QTE_SelectableObject* object = document->FindObjectById(entry.id);
    if (!object || object->Classify() != SO_BRUSH)
        return nullptr;
    const MiniVector<QTE_MapFace*>& faces = static_cast<QTE_BrushObject*>(object)->m_Faces;
    return static_cast<uint32_t>(entry.face) < faces.count ? faces[entry.face] : nullptr;
}

void CaptureTurn(const QTE_Entity* entity, QTE_EntityTransformAction::Turn& turn)
{
    turn.angles = LoadRenderVector(entity->m_Render.angles);
    const int key = entity->FindKey("angles");
    turn.keyed = key >= 0;
    QTE_BoundedCopy(turn.key, sizeof(turn.key), turn.keyed ? entity->m_Keys[key].value : "");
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
    return !std::equal(m_IdsBefore.begin(), m_IdsBefore.end(), m_IdsAfter.begin(), m_IdsAfter.end(),
                       [](const Entry& a, const Entry& b) { return a.id == b.id && a.face == b.face; });
}

void QTE_SelectAction::Apply(const MiniVector<Entry>& ids, bool tellObjects)
{
    m_pDocument->ClearSelection();
    for (const Entry& entry : ids)
    {
        if (entry.face >= 0)
        {
            // A face is listed alone: telling it would select its brush.
            if (QTE_MapFace* face = FindFace(m_pDocument, entry))
            {
                QTE_AddUniqueSelectable(m_pDocument->m_Selection, face);
                face->m_bSelected = true;
            }
            continue;
        }
        QTE_SelectableObject* object = m_pDocument->FindObjectById(entry.id);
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
    // The objects told extended the box from wherever it was: it shows what is selected now, as the
    // chosen tool shows a selection.
    m_pDocument->BoxTheSelection();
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
    CaptureTurn(entity, m_TurnBefore);
}

void QTE_EntityTransformAction::CaptureAfter(QTE_Entity* entity)
{
    m_vCentreAfter = entity->BoundsCentre();
    CaptureTurn(entity, m_TurnAfter);
}

bool QTE_EntityTransformAction::ChangesMap() const
{
    return m_vCentreBefore != m_vCentreAfter || m_TurnBefore.keyed != m_TurnAfter.keyed ||
           strcmp(m_TurnBefore.key, m_TurnAfter.key) != 0;
}

void QTE_EntityTransformAction::Apply(const Vector& centre, const Turn& turn)
{
    QTE_SelectableObject* object = m_pDocument->FindObjectById(m_iObjectId);
    if (!object || object->Classify() != SO_ENTITY)
    {
        QTE_Printf("%s: сущность %d не найдена, действие пропущено\n", Name(), m_iObjectId);
        return;
    }
    auto* entity = static_cast<QTE_Entity*>(object);
    entity->SetOrigin(centre);
    StoreRenderVector(entity->m_Render.angles, turn.angles);
    const int key = entity->FindKey("angles");
    if (!turn.keyed && key >= 0)
        entity->m_Keys.erase(static_cast<uint32_t>(key));
    else if (turn.keyed && key >= 0)
        entity->SetKeyValue(key, turn.key);
    else if (turn.keyed)
        entity->AppendKey("angles", turn.key, nullptr);
    if (entity->PointKind() == QTE_Entity::POINT_ENTITY)
        QTE_CullTreeNode::RelinkObject(m_pDocument->m_pCullTree, entity);
    // The box and its 3D arrows span the selection where it now is, as after a brush's move.
    if (m_pDocument->m_Selection.count != 0)
        m_pDocument->m_pBoxGizmo->FitToSelection();
}

void QTE_EntityTransformAction::Undo()
{
    Apply(m_vCentreBefore, m_TurnBefore);
}

void QTE_EntityTransformAction::Redo()
{
    Apply(m_vCentreAfter, m_TurnAfter);
}
