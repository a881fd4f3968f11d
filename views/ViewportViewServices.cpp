#include "views/ViewportViewServices.h"

#include "views/Viewport.h"

Vector QTE_ViewportViewServices::ContrastColor2D() const
{
    return QTE_ContrastColor2D();
}

bool QTE_ViewportViewServices::Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX,
                                         int& axisY) const
{
    const auto* view = dynamic_cast<const QTE_Viewport*>(viewport);
    if (!view || !view->Is2DView())
        return false;
    zoom = view->m_fZoom;
    axisX = view->m_iAxisX;
    axisY = view->m_iAxisY;
    return true;
}
