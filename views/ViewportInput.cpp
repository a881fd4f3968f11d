// Cursor, zoom and keyboard motion of a viewport.
#include "views/Viewport.h"

#include "core/Cursor.h"
#include "core/EditorOptions.h"
#include "document/StatusText.h"
#include "engine/GLContext.h"
#include "views/DocumentCommands.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <QCursor>
#include <algorithm>
#include <cmath>

namespace
{
// The speed given to one 3D motion axis while its key is held.
constexpr float CAMERA_SPEED = 400.0f;
// Multiplied by the frame time at the moment of the key press, so a held turn keeps the rate of
// that frame.
constexpr float TURN_RATE = 12.0f;

// Zeroes a velocity component that still points the way the released key sent it.
void StopIfMovingAs(float& component, float sign)
{
    // The component is kept when the opposite key took over. Holding right (+step), pressing left
    // (-step) and then releasing right gives -step × 1 < 0, so panning left continues.
    if (component * sign > 0.0f)
        component = 0.0f;
}

// Zeroes a speed that the released key set.
void StopIfEqual(float& speed, float value)
{
    // Exact comparison is reliable here because these speeds are only ever set to ±CAMERA_SPEED or
    // 0.
    if (speed == value)
        speed = 0.0f;
}
} // namespace

void QTE_Viewport::HandleMoveKey(int commandId, bool pressed)
{
    // A release with id -1 stops every pan, move and turn in both 2D and 3D. A press with -1
    // matches no case and changes nothing.
    if (commandId == -1 && !pressed)
    {
        m_Camera.m_fForwardSpeed = m_Camera.m_fSideSpeed = m_Camera.m_fUpSpeed = 0.0f;
        m_fPanVelocityX = m_fPanVelocityY = 0.0f;
        return;
    }
    if (Is2DView())
    {
        // The camera speed 400 integer-divided by 85, per zoom.
        const float step = 4.0f / m_fZoom;
        float* component = nullptr;
        float sign = 0.0f;
        // Only the four planar moves pan a 2D view; up and turn commands are ignored there.
        switch (commandId)
        {
        case CAM_FORWARD:
            component = &m_fPanVelocityY, sign = 1.0f;
            break;
        case CAM_LEFT:
            component = &m_fPanVelocityX, sign = -1.0f;
            break;
        case CAM_BACKWARD:
            component = &m_fPanVelocityY, sign = -1.0f;
            break;
        case CAM_RIGHT:
            component = &m_fPanVelocityX, sign = 1.0f;
            break;
        default:
            return;
        }
        if (pressed)
            *component = sign * step;
        else
            StopIfMovingAs(*component, sign);
        return;
    }

    QTE_Camera& camera = m_Camera;
    const float turn = TURN_RATE * m_fFrameTime;
    if (pressed)
    {
        switch (commandId)
        {
        case CAM_FORWARD:
            camera.m_fForwardSpeed = CAMERA_SPEED;
            break;
        case CAM_BACKWARD:
            camera.m_fForwardSpeed = -CAMERA_SPEED;
            break;
        case CAM_LEFT:
            camera.m_fSideSpeed = -CAMERA_SPEED;
            break;
        case CAM_RIGHT:
            camera.m_fSideSpeed = CAMERA_SPEED;
            break;
        case CAM_UP:
            camera.m_fUpSpeed = CAMERA_SPEED;
            break;
        case CAM_ROT_LEFT:
            camera.m_vTurnRates.z = -turn;
            break;
        case CAM_ROT_RIGHT:
            camera.m_vTurnRates.z = turn;
            break;
        case CAM_ROT_UP:
            camera.m_vTurnRates.x = turn;
            break;
        case CAM_ROT_DOWN:
            camera.m_vTurnRates.x = -turn;
            break;
        }
        return;
    }
    switch (commandId)
    {
    case CAM_FORWARD:
        StopIfEqual(camera.m_fForwardSpeed, CAMERA_SPEED);
        break;
    case CAM_BACKWARD:
        StopIfEqual(camera.m_fForwardSpeed, -CAMERA_SPEED);
        break;
    case CAM_LEFT:
        StopIfEqual(camera.m_fSideSpeed, -CAMERA_SPEED);
        break;
    case CAM_RIGHT:
        StopIfEqual(camera.m_fSideSpeed, CAMERA_SPEED);
        break;
    case CAM_UP:
        // Up has no opposite key among these commands, so its release always clears the speed.
        camera.m_fUpSpeed = 0.0f;
        break;
    case CAM_ROT_LEFT:
    case CAM_ROT_RIGHT:
        // Releasing either turn key on an axis stops turning both ways on that axis.
        camera.m_vTurnRates.z = 0.0f;
        break;
    case CAM_ROT_UP:
    case CAM_ROT_DOWN:
        camera.m_vTurnRates.x = 0.0f;
        break;
    }
}

void QTE_Viewport::UpdateFrameTime()
{
    const float now = static_cast<float>(m_Stopwatch.Elapsed()) * 0.001f;
    // The stopwatch value is scaled by 0.001 to seconds, so this is the time since the previous
    // call or since RestartFrameTime.
    m_fFrameTime = now - m_fPrevFrameTime;
    m_fPrevFrameTime = now;
}

void QTE_Viewport::RestartFrameTime()
{
    // Restarting here keeps the next UpdateFrameTime from counting the idle gap.
    m_fPrevFrameTime = static_cast<float>(m_Stopwatch.Elapsed()) * 0.001f;
    m_fFrameTime = 0.0f;
}

void QTE_Viewport::SetZoom(float zoom)
{
    // The zoom is clamped before use, so the pan correction matches the zoom actually stored.
    zoom = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
    Vector before;
    // Converting the same cursor position under the old and the new zoom and shifting the pan by
    // the difference keeps the world point under the cursor fixed.
    CursorClientPos(before.x, before.y);
    Vector after = before;
    ScreenToWorld(before);
    m_fZoom = zoom;
    ScreenToWorld(after);
    m_fPanX -= after.x - before.x;
    m_fPanY -= after.y - before.y;
    // Shows the zoom in status field 2.
    QTE_SetStatusText(2, "Приближение: X%0.3f", m_fZoom);
}

void QTE_Viewport::Resize(int width, int height)
{
    // Uses the panel's context when there is a panel and m_pGLContext otherwise. Without either,
    // the stored size is left unchanged.
    qe_gl_context_descriptor_s* context = m_pPanel ? m_pPanel->descriptor() : m_pGLContext;
    if (!context)
        return;
    m_iClientWidth = width;
    m_iClientHeight = height;
    // Each panel is a surface of its own.
    context->position = Vector(0, 0, 0);
    context->size = Vector(static_cast<float>(width), static_cast<float>(height), 0.0f);
    m_Camera.m_Frustum.Resize();
}

void QTE_Viewport::WorldToScreen(Vector& point) const
{
    // PanX and panY are the world coordinates at the top-left corner. With pan (100, 200), zoom 2
    // and point (150, 180), the result is (100, 40).
    point.x = (point.x - m_fPanX) * m_fZoom;
    point.y = -(point.y - m_fPanY) * m_fZoom;
}

void QTE_Viewport::CursorClientPos(float& x, float& y) const
{
    int screenX, screenY;
    QTE_GetCursorPos(screenX, screenY);
    // Without a panel the screen coordinates are used as client coordinates.
    const QPoint client =
        m_pPanel ? m_pPanel->mapFromGlobal(QPoint(screenX, screenY)) : QPoint(screenX, screenY);
    x = static_cast<float>(client.x());
    y = static_cast<float>(client.y());
}

void QTE_Viewport::GetCursorWorldPos(Vector& out) const
{
    Vector point;
    CursorClientPos(point.x, point.y);
    ScreenToWorld(point);
    // The two screen values go into the view's own axes, and depth is 0.
    out[m_iAxisX] = point.x;
    out[m_iAxisY] = point.y;
    out[m_iAxisDepth] = 0.0f;
}

void QTE_Viewport::GetCursorWorldPosWithDepth(Vector& out) const
{
    Vector point;
    CursorClientPos(point.x, point.y);
    ScreenToWorld(point);
    // Unlike GetCursorWorldPos, the two values are stored as x and y directly, whatever the view's
    // axes are.
    out = Vector(point.x, point.y, GetDepthFromOtherViews());
}

void QTE_Viewport::SetCursorShape(int shape)
{
    static constexpr Qt::CursorShape SHAPES[] = {Qt::ArrowCursor,     Qt::SizeHorCursor,   Qt::SizeVerCursor,
                                                 Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeAllCursor};
    // The shape value is used directly as an index into SHAPES, so the cursor constants must
    // follow the array's order. Values outside the range are ignored.
    if (m_pPanel && shape >= CURSOR_DEFAULT && shape <= CURSOR_SIZE_ALL)
        m_pPanel->setCursor(SHAPES[shape]);
}

namespace
{
// The panel's centre in screen pixels, halves truncated.
QPoint PanelCentre(const QTE_Viewport& viewport)
{
    // Integer halves, so a width of 801 gives a centre x of 400.
    const QPoint centre(viewport.ClientWidth() / 2, viewport.ClientHeight() / 2);
    return viewport.m_pPanel ? viewport.m_pPanel->mapToGlobal(centre) : centre;
}
} // namespace

void QTE_Viewport::CaptureCursor()
{
    int x, y;
    QTE_GetCursorPos(x, y);
    // The pre-capture screen position is kept on the window rather than on the viewport.
    if (m_pWindow)
        m_pWindow->m_vSavedCursorPos = Vector(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const QPoint centre = PanelCentre(*this);
    // Centring the cursor gives ReadMouseDelta its reference point.
    QTE_SetCursorPos(centre.x(), centre.y());
}

void QTE_Viewport::CaptureMouse()
{
    m_bCursorCaptured = true;
    CaptureCursor();
}

void QTE_Viewport::ReadMouseDelta(Vector& out)
{
    int x, y;
    QTE_GetCursorPos(x, y);
    const QPoint centre = PanelCentre(*this);
    const float sensitivity = EditorOptions.m_flMouseSensivity;
    // The offset from the panel centre is in screen pixels, scaled by the sensitivity. Recentring
    // afterwards makes each call return only the motion since the last one.
    out.x = static_cast<float>(x - centre.x()) * sensitivity;
    out.y = static_cast<float>(y - centre.y()) * sensitivity;
    QTE_SetCursorPos(centre.x(), centre.y());
}

void QTE_Viewport::BuildAxisMatrix(Matrix4& matrix, int viewMode)
{
    // The XY view and any unknown mode keep the identity matrix.
    matrix = Matrix4::Identity();
    switch (viewMode)
    {
    case VIEW_XZ:
        matrix = matrix * QTE_RotationMatrix4(-90.0f, Vector(1, 0, 0));
        break;
    case VIEW_YZ:
        matrix = matrix * QTE_RotationMatrix4(90.0f, Vector(0, 1, 0));
        matrix = matrix * QTE_RotationMatrix4(-90.0f, Vector(1, 0, 0));
        matrix = matrix * QTE_RotationMatrix4(180.0f, Vector(0, 0, 1));
        break;
    default:
        break;
    }
    // Quarter turns hold only 0 and ±1, but the sines and cosines of float angles leave about 4e-8
    // where a 0 belongs, which would shift a point on the screen by its depth. Exact entries make a
    // point's screen position independent of its depth.
    for (float& entry : matrix.m)
        entry = std::round(entry);
}
