/*
 * Carries the map objects' view-service calls to the light-preview functions and the 2D contrast
 * colour, and reads a view's 2D projection from a QTE_Viewport. Apart from Get2DView, every method
 * passes its arguments straight through.
 */
#include "views/ViewportViewServices.h"

#include "views/LightPreview.h"
#include "views/Viewport.h"

Vector QTE_ViewportViewServices::ContrastColor2D() const
{
    return QTE_ContrastColor2D();
}

bool QTE_ViewportViewServices::LightPreviewAvailable() const
{
    return QTE_LSR_IsAvailable();
}

bool QTE_ViewportViewServices::Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX,
                                         int& axisY) const
{
    const auto* view = dynamic_cast<const QTE_Viewport*>(viewport);
    // Fails for null, for a viewport that is not a QTE_Viewport, and for 3D views, and leaves the
    // outputs untouched in each case.
    if (!view || !view->Is2DView())
        return false;
    zoom = view->m_fZoom;
    axisX = view->m_iAxisX;
    axisY = view->m_iAxisY;
    return true;
}

int QTE_ViewportViewServices::LightPreviewPass() const
{
    // Reads QTE_LSR_Pass at call time, so callers see the pass currently in progress.
    return QTE_LSR_Pass;
}

void QTE_ViewportViewServices::AddPreviewLight(QTE_Entity* light)
{
    QTE_LSR_AddLight(light);
}

void QTE_ViewportViewServices::AddPreviewGeometry(QTE_DocTexture* texture, const Vector* vertices,
                                                  const Vector2D* texCoords, int count)
{
    QTE_LSR_AddGeometry(texture, vertices, texCoords, count);
}

void QTE_ViewportViewServices::RenderLightPreview()
{
    QTE_LSR_Render();
}
