#include "views/Viewport.h"

void QTE_Viewport::SetViewMode(int mode)
{
    m_iViewMode = mode;
    switch (mode)
    {
    case VIEW_XZ:
        m_iAxisX = 0;
        m_iAxisY = 2;
        m_iAxisDepth = 1;
        break;
    case VIEW_YZ:
        m_iAxisX = 1;
        m_iAxisY = 2;
        m_iAxisDepth = 0;
        break;
    default:
        m_iAxisX = 0;
        m_iAxisY = 1;
        m_iAxisDepth = 2;
        break;
    }
}

void QTE_Viewport::ScreenToWorld(Vector& point) const
{
    if (!Is2DView())
        return;
    // Screen y runs down, world axes run up.
    point.x = point.x / m_fZoom + m_fPanX;
    point.y = -point.y / m_fZoom + m_fPanY;
}
