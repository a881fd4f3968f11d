#include "document/ViewServices.h"

namespace
{
QTE_ViewServices g_baseViewServices;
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

void QTE_SetViewServices(QTE_ViewServices* services)
{
    g_viewServices = services ? services : &g_baseViewServices;
}

QTE_ViewServices* QTE_GetViewServices()
{
    return g_viewServices;
}
