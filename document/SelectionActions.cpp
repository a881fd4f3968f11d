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

void CaptureKey(const QTE_Entity* entity, const char* name, QTE_EntityTransformAction::KeyText& key)
{
    const int index = entity->FindKey(name);
    key.keyed = index >= 0;
    QTE_BoundedCopy(key.text, sizeof(key.text), key.keyed ? entity->m_Keys[index].value : "");
}

// The key as it was: set, appended when it was added since, or taken out when it was not there.
void RestoreKey(QTE_Entity* entity, const char* name, const QTE_EntityTransformAction::KeyText& key)
{
    const int index = entity->FindKey(name);
    if (!key.keyed && index >= 0)
        entity->m_Keys.erase(static_cast<uint32_t>(index));
    else if (key.keyed && index >= 0)
        entity->SetKeyValue(index, key.text);
    else if (key.keyed)
        entity->AppendKey(name, key.text, nullptr);
}

bool SameKey(const QTE_EntityTransformAction::KeyText& a, const QTE_EntityTransformAction::KeyText& b)
{
    return a.keyed == b.keyed && strcmp(a.text, b.text) == 0;
}

void Capture(const QTE_Entity* entity, QTE_EntityTransformAction::Place& place,
             QTE_EntityTransformAction::Turn& turn)
{
    place.mins = entity->m_Bounds.mins;
    place.maxs = entity->m_Bounds.maxs;
    place.origin = entity->RenderOrigin();
    CaptureKey(entity, "origin", place.key);
    turn.angles = LoadRenderVector(entity->m_Render.angles);
    CaptureKey(entity, "angles", turn.key);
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
    Capture(entity, m_PlaceBefore, m_TurnBefore);
}

void QTE_EntityTransformAction::CaptureAfter(QTE_Entity* entity)
{
    Capture(entity, m_PlaceAfter, m_TurnAfter);
}

bool QTE_EntityTransformAction::ChangesMap() const
{
    // By the box's middle, not its sides: drawing a model may fit the box to it during a drag.
    const auto middle = [](const Place& place) { return place.mins + (place.maxs - place.mins) * 0.5f; };
    return middle(m_PlaceBefore) != middle(m_PlaceAfter) || m_PlaceBefore.origin != m_PlaceAfter.origin ||
           !SameKey(m_PlaceBefore.key, m_PlaceAfter.key) || !SameKey(m_TurnBefore.key, m_TurnAfter.key);
}

void QTE_EntityTransformAction::Apply(const Place& place, const Turn& turn)
{
    QTE_SelectableObject* object = m_pDocument->FindObjectById(m_iObjectId);
    if (!object || object->Classify() != SO_ENTITY)
    {
        QTE_Printf("%s: сущность %d не найдена, действие пропущено\n", Name(), m_iObjectId);
        return;
    }
    auto* entity = static_cast<QTE_Entity*>(object);
    entity->m_Bounds.mins = place.mins;
    entity->m_Bounds.maxs = place.maxs;
    StoreRenderVector(entity->m_Render.origin, place.origin);
    RestoreKey(entity, "origin", place.key);
    StoreRenderVector(entity->m_Render.angles, turn.angles);
    RestoreKey(entity, "angles", turn.key);
    if (entity->PointKind() == QTE_Entity::POINT_ENTITY)
        QTE_CullTreeNode::RelinkObject(m_pDocument->m_pCullTree, entity);
    // The box and its 3D arrows span the selection where it now is, as after a brush's move.
    if (m_pDocument->m_Selection.count != 0)
        m_pDocument->m_pBoxGizmo->FitToSelection();
}

void QTE_EntityTransformAction::Undo()
{
    Apply(m_PlaceBefore, m_TurnBefore);
}

void QTE_EntityTransformAction::Redo()
{
    Apply(m_PlaceAfter, m_TurnAfter);
}
