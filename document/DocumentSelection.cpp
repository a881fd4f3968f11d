// Box selection and cloning of the selection.
#include "document/Document.h"

#include "core/BBox.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/DocumentWindowLink.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/ObjectGroup.h"
#include "document/ReplaceAction.h"
#include "document/SelectionActions.h"
#include "document/SelectionList.h"
#include "document/StatusText.h"
#include "document/ViewServices.h"

#include <memory>
#include <vector>

namespace
{
constexpr float FAR_AWAY = 9999999.0f;

// The world axis a viewport looks along: the one that is neither screen axis; z for the 3D view.
int DepthAxis(const QTE_DocumentViewport* viewport)
{
    float zoom = 0.0f;
    int axisX = 0;
    int axisY = 1;
    if (!QTE_GetViewServices()->Get2DView(viewport, zoom, axisX, axisY))
        return 2;
    return 3 - axisX - axisY;
}
} // namespace

void QTE_Document::SelectInGizmoBox()
{
    auto* action = new QTE_SelectAction;
    action->CaptureBefore(this);

    QTE_DocumentViewport* viewport = nullptr;
    if (m_pWindow)
    {
        viewport = m_pWindow->ViewportUnderCursor();
        if (!viewport)
            viewport = m_pWindow->FirstViewport();
    }
    BBox column{3, m_pBoxGizmo->m_vMins, m_pBoxGizmo->m_vMaxs};
    int depth = DepthAxis(viewport);
    column.mins[depth] = -FAR_AWAY;
    column.maxs[depth] = FAR_AWAY;

    Vector mins(FAR_AWAY, FAR_AWAY, FAR_AWAY);
    Vector maxs(-FAR_AWAY, -FAR_AWAY, -FAR_AWAY);
    for (uint32_t i = 0; i < m_Objects.count; ++i)
    {
        QTE_SelectableObject* object = m_Objects[i];
        if (object->Role() != RO_LEVEL_OBJECT || object == m_pWorldspawn ||
            !QTE_BoxesOverlap(object->m_Bounds, column))
            continue;
        object->m_bSelected = true;
        if (object->m_pParentGroup)
            object->m_pParentGroup->OnSelect(viewport);
        else // once only, also over a selection not cleared first: deleting it frees each entry
            QTE_AddUniqueSelectable(m_Selection, object);
        QTE_VecMin(object->m_Bounds.mins, mins);
        QTE_VecMax(object->m_Bounds.maxs, maxs);
    }

    m_pBoxGizmo->m_vMins = mins;
    m_pBoxGizmo->m_vMaxs = maxs;
    if (m_Selection.count)
        m_pBoxGizmo->Show();
    else
        m_pBoxGizmo->Hide();
    RequestRedraw();
    QTE_SetStatusText(4, "%d объектов", static_cast<int>(m_Selection.count));

    action->CaptureAfter(this);
    m_pHistory->PushAction(action);
}

void QTE_Document::CloneSelection()
{
    if (m_Selection.count == 0 || !m_pWindow)
        return;
    QTE_DocumentViewport* viewport = m_pWindow->ViewportUnderCursor();
    float zoom = 0.0f;
    int axisX = 0;
    int axisY = 1;
    if (!viewport || !QTE_GetViewServices()->Get2DView(viewport, zoom, axisX, axisY))
        return;
    Vector offset;
    offset[axisX] = static_cast<float>(m_pWindow->GridStep());
    offset[axisY] = static_cast<float>(m_pWindow->GridStep());

    // One step: the copies, then the moves of the objects they were taken from, then the box; undo takes
    // them back in reverse. The step's list entry shows the copies' name.
    auto box = std::make_unique<QTE_GizmoTracker>();
    box->CaptureBefore(m_pBoxGizmo);
    auto copies = std::make_unique<QTE_ReplaceAction>("Клонирование");
    std::vector<QTE_SelectableObject*> moved;
    // The copies are not selected, so the list keeps its length while they are added.
    for (uint32_t i = 0; i < m_Selection.count; ++i)
    {
        QTE_SelectableObject* object = m_Selection[i];
        int kind = object->Classify();
        if (kind == SO_BRUSH)
        {
            // A brush of a group or of a brush entity is copied only with it, which cloning does not do.
            if (object->m_pParentGroup)
                break;
            auto* copy = static_cast<QTE_BrushObject*>(object->Clone());
            object->BeginTransform();
            object->Move(offset);
            copy->CalcBounds();
            copy->BuildHandles();
            AddObject(copy);
            copies->RecordAddition(copy);
        }
        else if (kind == SO_ENTITY)
        {
            auto* entity = static_cast<QTE_Entity*>(object);
            if (entity->PointKind() != QTE_Entity::POINT_ENTITY)
                break;
            auto* copy = static_cast<QTE_Entity*>(entity->Clone());
            entity->BeginTransform();
            entity->Move(offset);
            AddEntity(copy);
            copies->RecordAddition(copy);
        }
        else
        {
            // Groups cannot be copied: other objects stay where they are.
            continue;
        }
        moved.push_back(object);
        // The moved object's box changed.
        if (m_pCullTree)
            QTE_CullTreeNode::RelinkObject(m_pCullTree, object);
    }
    m_pBoxGizmo->m_vMins += offset;
    m_pBoxGizmo->m_vMaxs += offset;

    m_pHistory->BeginGroup();
    QTE_ReplaceAction::Push(std::move(copies), this);
    for (QTE_SelectableObject* object : moved)
        object->EndTransform();
    box->CaptureAfter(m_pBoxGizmo);
    if (box->ChangesBox())
        m_pHistory->PushAction(box.release());
    m_pHistory->EndGroup();
}
