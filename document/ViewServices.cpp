/*
 * Holds the base view services and the global pointer through which map objects reach the
 * installed services. The base answers with no 2D view and no light preview, and its preview calls
 * do nothing.
 */
#include "document/ViewServices.h"

#include "engine/GLEntryPoints.h"

#include "core/EditorOptions.h"

namespace
{
QTE_ViewServices g_baseViewServices;
// Starts at the base, so QTE_GetViewServices never returns null.
QTE_ViewServices* g_viewServices = &g_baseViewServices;
} // namespace

Vector QTE_ViewServices::ContrastColor2D() const
{
    return Vector(1, 1, 1);
}

bool QTE_ViewServices::LightPreviewAvailable() const
{
    return false;
}

bool QTE_ViewServices::Get2DView(const QTE_DocumentViewport*, float&, int&, int&) const
{
    return false;
}

// Goes through the virtual Get2DView, so installed services decide the background kind. Colour
// components of 0 to 255 are scaled to GL's 0 to 1, so 255 gives 1.0.
void QTE_ViewServices::ApplyViewportClearColor(const QTE_DocumentViewport* viewport) const
{
    float zoom;
    int axisX, axisY;
    const QTE_Color3& c = Get2DView(viewport, zoom, axisX, axisY)
                              ? EditorOptions.GridOptions.m_cViewportBackground2D
                              : EditorOptions.GridOptions.m_cViewportBackground3D;
    glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
}

int QTE_ViewServices::LightPreviewPass() const
{
    return LIGHT_PASS_OUTSIDE;
}

void QTE_ViewServices::AddPreviewLight(QTE_Entity*) {}

void QTE_ViewServices::AddPreviewGeometry(QTE_DocTexture*, const Vector*, const Vector2D*, int) {}

void QTE_ViewServices::RenderLightPreview() {}

void QTE_SetViewServices(QTE_ViewServices* services)
{
    // Null falls back to the base so later calls always have an object.
    g_viewServices = services ? services : &g_baseViewServices;
}

QTE_ViewServices* QTE_GetViewServices()
{
    return g_viewServices;
}
