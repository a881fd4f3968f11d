#include "document/BoxGizmo.h"

#include "core/BBox.h"
#include "core/common/MiniVector.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/HistoryTracker.h"
#include "document/SelectableObject.h"
#include "document/ViewServices.h"

#include <vector>

void QTE_BoxGizmo::Show()
{
    m_bVisible = true;
    if (m_pDocument && m_pDocument->m_pClickFrame)
        m_pDocument->m_pClickFrame->m_bVisible = true;
}

void QTE_BoxGizmo::Hide()
{
    m_bVisible = false;
    if (m_pDocument && m_pDocument->m_pClickFrame)
        m_pDocument->m_pClickFrame->m_bVisible = false;
}

void QTE_BoxGizmo::FitToSelection()
{
    MiniVector<QTE_SelectableObject*>& selection = m_pDocument->m_Selection;
    // Entities are refreshed first. Selecting one adds its members to the list (which may move its
    // storage) and sets the box to its own, so the walk goes over a copy and the union comes after.
    std::vector<QTE_SelectableObject*> selected(selection.begin(), selection.end());
    for (QTE_SelectableObject* object : selected)
    {
        if (object->Classify() == SO_ENTITY)
            object->OnSelect(nullptr);
    }
    m_vMins.Set(1e9f, 1e9f, 1e9f);
    m_vMaxs.Set(-1e9f, -1e9f, -1e9f);
    for (QTE_SelectableObject* object : selection)
    {
        QTE_VecMin(object->m_Bounds.mins, m_vMins);
        QTE_VecMax(object->m_Bounds.maxs, m_vMaxs);
    }
}

void QTE_BoxGizmo::ExtendToObject(QTE_SelectableObject* object)
{
    QTE_VecMin(object->m_Bounds.mins, m_vMins);
    QTE_VecMax(object->m_Bounds.maxs, m_vMaxs);
    if (object->Classify() == SO_ENTITY)
        object->OnSelect(nullptr);
}

void QTE_BoxGizmo::EndHandleDrag()
{
    m_bHandleDrag = false;
    QTE_HistoryTracker* history = m_pDocument->m_pHistory;
    history->BeginGroup();
    for (QTE_SelectableObject* object : m_pDocument->m_Selection)
        object->EndTransform();
    history->EndGroup();
}

void QTE_BoxGizmo::UpdateCreate(QTE_DocumentViewport* viewport)
{
    QTE_DocumentWindowLink* window = m_pDocument ? m_pDocument->m_pWindow : nullptr;
    float zoom;
    int axisX, axisY;
    float x, y;
    if (!m_bCreating || !window || !QTE_GetViewServices()->Get2DView(viewport, zoom, axisX, axisY) ||
        !window->CursorClientPosition(viewport, x, y))
        return;
    const Vector point = viewport->WorldPointAt(x, y);
    m_vMaxs[axisX] = point[axisX];
    m_vMaxs[axisY] = point[axisY];
}
