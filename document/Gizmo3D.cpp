/*
 * Routes the 3D gizmo's drawing, picking and dragging to one of three renders, chosen by the mode
 * of the document's box gizmo. A drag begins with OnSelect at the press, which picks the active
 * part and opens every selected object's transform record. Drag then runs once per frame. EndDrag
 * closes the transform records inside one history group. Drawing and part queries go through
 * ShownRender.
 */
#include "document/Gizmo3D.h"

#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/Gizmo3DRotateRender.h"
#include "document/Gizmo3DScaleRender.h"
#include "document/HistoryTracker.h"
#include "document/ViewAxes.h"

QTE_3DGizmo::QTE_3DGizmo()
{
    m_pRenders[QTE_BoxGizmo::MODE_RESIZE] = std::make_unique<QTE_3DGScaleRender>(this);
    m_pRenders[QTE_BoxGizmo::MODE_ROTATE] = std::make_unique<QTE_3DGRotateRender>(this);
    m_pRenders[QTE_BoxGizmo::MODE_SHEAR] = std::make_unique<QTE_3DGizmoRender>(this);
}

QTE_3DGizmo::~QTE_3DGizmo() = default;

Vector QTE_3DGizmo::Centre() const
{
    const QTE_BoxGizmo* box = m_pDocument->m_pBoxGizmo;
    // The box's midpoint: for example, mins (0,0,0) and maxs (64,32,16) give (32,16,8).
    return box->m_vMins + (box->m_vMaxs - box->m_vMins) * 0.5f;
}

Vector QTE_3DGizmo::CameraPosition() const
{
    const QTE_DocumentViewport* viewport = m_pDocument->m_pCurrentViewport;
    return viewport ? viewport->CameraPosition() : Vector();
}

QTE_3DGizmoRender* QTE_3DGizmo::CurrentRender() const
{
    // With no document the bare render is used; a mode outside the array's range also falls back
    // to the bare render.
    const int mode = m_pDocument ? m_pDocument->m_pBoxGizmo->m_iMode : QTE_BoxGizmo::MODE_SHEAR;
    if (mode < QTE_BoxGizmo::MODE_RESIZE || mode > QTE_BoxGizmo::MODE_SHEAR)
        return m_pRenders[QTE_BoxGizmo::MODE_SHEAR].get();
    return m_pRenders[mode].get();
}

QTE_3DGizmoRender* QTE_3DGizmo::ShownRender() const
{
    if (!m_pDocument || !m_pDocument->m_pBoxGizmo->IsVisible() ||
        QTE_GetViewAxes(m_pDocument->m_pCurrentViewport).twoD)
        return nullptr;
    return CurrentRender();
}

void QTE_3DGizmo::OnSelect(QTE_DocumentViewport* viewport)
{
    m_iActivePart = m_pDocument->m_Picking.PickGizmoHandle(this);
    // Asked before BeginDrag, so the render's answer at the press decides whether the mouse is
    // captured.
    const bool following = m_iActivePart >= 0 && CurrentRender()->FollowsCursor();
    if (m_iActivePart >= 0)
        CurrentRender()->BeginDrag();
    if (viewport && !following)
        viewport->CaptureMouse();
    for (QTE_SelectableObject* object : m_pDocument->m_Selection)
        object->BeginTransform();
}

void QTE_3DGizmo::DrawTextured()
{
    if (QTE_3DGizmoRender* render = ShownRender())
        render->Draw();
}

void QTE_3DGizmo::DrawShape()
{
    if (QTE_3DGizmoRender* render = ShownRender())
        render->DrawPick();
}

void QTE_3DGizmo::DrawPart(int i)
{
    if (QTE_3DGizmoRender* render = ShownRender())
        render->DrawPart(i);
}

int QTE_3DGizmo::PartCount()
{
    QTE_3DGizmoRender* render = ShownRender();
    return render ? render->PartCount() : 0;
}

void QTE_3DGizmo::Drag(const Vector& delta)
{
    if (m_iActivePart < 0 || !m_pDocument)
        return;
    CurrentRender()->Apply(delta);
    m_pDocument->MarkModified();
}

void QTE_3DGizmo::EndDrag()
{
    if (m_iActivePart >= 0 && m_pDocument)
    {
        QTE_HistoryTracker* history = m_pDocument->m_pHistory;
        // The group makes the EndTransform of every selected object a single undo step.
        history->BeginGroup();
        for (QTE_SelectableObject* object : m_pDocument->m_Selection)
            object->EndTransform();
        history->EndGroup();
    }
    // Reset even when no part was active or there is no document, so later Drag calls do nothing
    // until the next press.
    m_iActivePart = -1;
}
