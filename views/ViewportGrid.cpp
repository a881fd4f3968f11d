// Grid snapping and the depth that the other views of the window give.
#include "views/Viewport.h"

#include "core/GridSnap.h"
#include "core/KeyStates.h"
#include "views/DocumentWindow.h"

void QTE_Viewport::SnapToGrid(Vector& point) const
{
    if (m_pWindow)
        SnapToGrid(point, m_pWindow->GridStep());
}

void QTE_Viewport::SnapToGrid(Vector& point, int step) const
{
    // Holding Alt skips snapping, as does having no window or grid snap turned off.
    if (!m_pWindow || !m_pWindow->GridSnapOn() || QTE_IsKeyDown(VK_MENU))
        return;
    for (int axis = 0; axis < 3; ++axis)
        point[axis] = static_cast<float>(QTE_SnapToGridStep(point[axis], step));
}

float QTE_Viewport::ViewCentreX() const
{
    // Inverse of WorldToScreen at half the width. For example, width 800, zoom 2 and pan 100 give
    // 200 + 100 = 300.
    return ClientWidth() * 0.5f / m_fZoom + m_fPanX;
}

float QTE_Viewport::ViewCentreY() const
{
    // Screen y runs opposite to world y, so the centre lies half a height below panY.
    return -(ClientHeight() * 0.5f) / m_fZoom + m_fPanY;
}

float QTE_Viewport::GetDepthFromOtherViews() const
{
    if (!m_pWindow)
        return 0.0f;
    for (int i = 0; i < QTE_DocumentViews::VIEWPORT_COUNT; ++i)
    {
        const QTE_Viewport* other = m_pWindow->m_pViewports[i].get();
        if (!other)
            continue;
        // The first viewport in array order whose horizontal or vertical axis is this view's depth
        // axis supplies the depth.
        if (other->m_iAxisX == m_iAxisDepth)
            return other->ViewCentreX();
        if (other->m_iAxisY == m_iAxisDepth)
            return other->ViewCentreY();
    }
    return 0.0f;
}

Vector QTE_Viewport::WorldPointAt(float clientX, float clientY) const
{
    Vector onScreen(clientX, clientY, 0.0f);
    ScreenToWorld(onScreen);
    // Only the two screen axes are snapped; the depth from the other views is used as it is.
    SnapToGrid(onScreen);
    Vector world;
    world[m_iAxisX] = onScreen.x;
    world[m_iAxisY] = onScreen.y;
    world[m_iAxisDepth] = GetDepthFromOtherViews();
    return world;
}
