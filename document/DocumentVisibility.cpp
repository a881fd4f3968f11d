// Hiding and showing map objects, the gizmo's handles and the viewports' redraw counters.
#include "document/Document.h"

#include "core/ActiveDocument.h"
#include "document/BoxGizmo.h"
#include "document/DocumentViewport.h"
#include "document/DocumentViews.h"
#include "document/DocumentWindowLink.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"
#include "document/SelectionStatus.h"

void QTE_Document::HideObjects(bool unselected)
{
    for (QTE_SelectableObject* object : m_Objects)
    {
        if (object->Role() == RO_LEVEL_OBJECT && object->m_bSelected != unselected)
            object->m_bVisible = false;
    }
    if (!unselected)
    {
        ClearSelection();
        m_pBoxGizmo->Hide();
        // The status bar names the active map's selection, which is empty now.
        if (this == QTE_GetActiveDocument())
            QTE_ShowSelectionStatus(*this);
    }
    RequestRedraw();
}

void QTE_Document::ShowAllObjects()
{
    for (QTE_SelectableObject* object : m_Objects)
    {
        // The world entity has no place in the map to be seen at.
        if (object->Role() == RO_LEVEL_OBJECT && object != m_pWorldspawn)
            object->m_bVisible = true;
    }
    RequestRedraw();
}

void QTE_Document::DeselectGizmoHandles()
{
    if (m_pBoxGizmo->m_pActiveHandle)
    {
        m_pBoxGizmo->EndHandleDrag();
        m_pBoxGizmo->m_pActiveHandle = nullptr;
    }
    for (QTE_SelectableObject* handle : m_GizmoHandles)
        handle->m_bSelected = false;
}

void QTE_Document::HideGenericHandles()
{
    for (QTE_SelectableObject* handle : m_pGenericHandles)
        handle->m_bVisible = false;
}

void QTE_Document::SetViewportsRedraw(int value)
{
    if (!m_pWindow)
        return;
    for (int i = 0; i < QTE_DocumentViews::VIEWPORT_COUNT; ++i)
    {
        if (QTE_DocumentViewport* viewport = m_pWindow->Viewport(i))
            viewport->RequestRedraw(value);
    }
}
