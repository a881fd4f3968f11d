/*
 * Mouse presses for the camera and magnify tools, applied to the tool's current viewport. In a 3D
 * view the camera tool captures the cursor on any press and flies only on the middle button; a
 * release ends the capture and turns the camera again. The magnify tool steps the zoom by one per
 * click, so zoom 2 becomes 3 on left and 1 on right.
 */
#include "tools/CameraTools.h"

#include "views/Viewport.h"

namespace
{
enum
{
    BUTTON_LEFT = 0,
    BUTTON_MIDDLE = 1,
    BUTTON_RIGHT = 2
};
} // namespace

bool QTE_CameraTool::OnMouseDown(int button, bool /*doubleClick*/)
{
    QTE_Viewport* viewport = m_pViewport;
    if (!viewport || viewport->Is2DView())
        return false;
    // Unlike the other captures, the cursor is not centred first.
    viewport->m_bCursorCaptured = true;
    if (button != BUTTON_MIDDLE)
        return false;
    viewport->m_Camera.SetMode(QTE_Camera::MODE_FLY);
    return true;
}

bool QTE_CameraTool::OnMouseUp(int /*button*/)
{
    if (QTE_Viewport* viewport = m_pViewport)
    {
        viewport->m_bCursorCaptured = false;
        viewport->m_Camera.SetMode(QTE_Camera::MODE_TURN);
    }
    // Returned even without a viewport, so every release counts as handled.
    return true;
}

bool QTE_MagnifyTool::OnMouseDown(int button, bool /*doubleClick*/)
{
    QTE_Viewport* viewport = m_pViewport;
    if (!viewport)
        return false;
    switch (button)
    {
    case BUTTON_LEFT:
        viewport->SetZoom(viewport->m_fZoom + 1.0f);
        break;
    case BUTTON_RIGHT:
        viewport->SetZoom(viewport->m_fZoom - 1.0f);
        break;
    case BUTTON_MIDDLE:
        viewport->SetZoom(1.0f);
        break;
    default:
        break;
    }
    return false;
}
