// The document window's share of the application's input: keys, mouse buttons, motion and the wheel.
#include "views/DocumentWindow.h"

#include "core/Cursor.h"
#include "core/HotkeyExecutor.h"
#include "core/KeyStates.h"
#include "core/MouseMessages.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/Gizmo3D.h"
#include "document/TextureHistoryManager.h"
#include "engine/QtVirtualKeys.h"
#include "views/DocumentCommands.h"
#include "views/DocumentWindowHost.h"
#include "views/GLPanel.h"
#include "views/MouseEventMessages.h"
#include "views/RestingBeat.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <cstring>

namespace
{
constexpr uint8_t VK_ESCAPE = 27;

// Tools that draw at the cursor: their views redraw as the mouse moves.
bool FollowsTheCursor(int toolId)
{
    return toolId == 5 || toolId == 6 || toolId == 7 || toolId == 8;
}

bool IsMoveCommand(int id)
{
    return (id >= CAM_FORWARD && id <= CAM_UP) || (id >= CAM_ROT_LEFT && id <= CAM_ROT_DOWN);
}

// A key event typed into a window reaches that window's focus widget first (the window when nothing in
// it has the focus), then its parents while it is not accepted. The window's own focus widget counts,
// not the application's: after a form closes the application may still name the hidden form active.
bool IsFirstKeyReceiver(const QWidget& widget)
{
    const QWidget* focus = widget.window()->focusWidget();
    return focus ? &widget == focus : widget.isWindow();
}

bool BlocksOrUnblocks(QEvent::Type type)
{
    return type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked;
}
} // namespace

bool TQteDocumentWindow::KeysAllowed() const
{
    return m_bActiveChild && QTE_GetDocumentWindowHost().KeysAllowed();
}

void TQteDocumentWindow::SetTool(int id)
{
    m_bCameraToolChosen = id == 2;
    if (id == 2)
    {
        m_bCameraMode = true;
        ShowToolOnButtons();
        return;
    }
    m_bCameraMode = false;
    if (m_pActiveTool)
        m_pActiveTool->OnDeactivate();
    m_pActiveTool = QTE_SelectTool(id);
    // The tool starts from this window, not from the viewport it last worked in.
    m_pActiveTool->SetViewport(ViewportUnder());
    m_pActiveTool->OnActivate();
    // The selection outlives the switch and shows as the new tool shows a selection: a box left from the
    // last tool (a new object's, a rectangle) goes.
    if (m_pDocument->m_pBoxGizmo)
        m_pDocument->BoxTheSelection();
    // What the last tool drew (its guides, objects it hid) goes at once, not at the next mouse motion.
    RequestRedraw();
    ShowToolOnButtons();
}

int TQteDocumentWindow::ShownToolId() const
{
    // The camera tool chosen turns every press into camera navigation until another tool is chosen.
    return m_bCameraMode || m_bCameraToolChosen ? 2 : ActiveToolId();
}

void TQteDocumentWindow::ShowToolOnButtons() const
{
    if (m_bActiveChild && !m_bDestroying)
        QTE_GetDocumentWindowHost().SyncToolButtons(ShownToolId());
}

bool TQteDocumentWindow::SeenBefore(const QEvent* event)
{
    return QTE_SeenMouseEventBefore(event, m_iLastMouseType, m_uLastMouseTime, m_LastMousePoint);
}

bool TQteDocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The heartbeat rests while the views are; input may start a motion, a drag or a redraw, or change
    // the map, and a window shown, restored or activated may have redraws waiting.
    if (QTE_EventMayChangeWhatIsShown(event->type()))
    {
        QTE_WakeHeartBeat();
        tmrKeys->Wake();
    }
    if (event->type() == QEvent::Leave && !m_bDestroying)
    {
        for (int i = 0; i < VIEWPORT_COUNT; ++i)
        {
            if (watched == m_pPanels[i])
                pnViewport4MouseLeave(i);
        }
    }
    return EventsMessage(watched, event);
}

bool TQteDocumentWindow::EventsMessage(QObject* watched, QEvent* event)
{
    if (m_bDestroying)
        return false;
    const QEvent::Type type = event->type();
    // A modal form takes the keyboard and gives it back: the releases of keys held around it go to a
    // window that is blocked or gone, and a key the tables still held would keep every other chord
    // from matching.
    if (BlocksOrUnblocks(type) &&
        (watched == window() || watched == static_cast<QObject*>(window()->windowHandle())))
    {
        ReleaseKeys();
        return false;
    }
    if (!watched->isWidgetType())
    {
        // The platform's window takes each new mouse event before any widget.
        if ((type >= QEvent::MouseButtonPress && type <= QEvent::MouseMove) || type == QEvent::Wheel)
            m_iLastMouseType = 0;
        return false;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
    {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const auto* receiver = static_cast<const QWidget*>(watched);
        // Keys typed into another window (a tool window, a form) are not the views'.
        if (receiver->window() != window() || !IsFirstKeyReceiver(*receiver))
            return false;
        // Repeats come as presses alone, as the editor's keyboard tables expect.
        if (type == QEvent::KeyRelease && key->isAutoRepeat())
            return false;
        const uint8_t code = QTE_VirtualKeyOfEvent(*key);
        // This filter runs before the application's key table sees the key; the commands read the table.
        QTE_SetKeyDown(code, type == QEvent::KeyPress);
        return type == QEvent::KeyPress
                   ? HandleKeyDown(code, QTE_GetDocumentWindowHost().IsMainMenuShortCut(*key))
                   : HandleKeyUp(code);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove && type != QEvent::Wheel)
        return false;
    if (SeenBefore(event))
        return false;

    QTE_Viewport* under = ViewportUnder();
    const bool gizmoShownBefore = m_pDocument->m_pBoxGizmo && m_pDocument->m_pBoxGizmo->IsVisible();
    bool handled = false;
    bool changed = false;
    switch (type)
    {
    case QEvent::MouseMove:
        // The 3D gizmo's arrows follow the cursor while they are dragged.
        if (under && (under->Is2DView() || FollowsTheCursor(ActiveToolId()) || GizmoDragged()))
        {
            under->RequestRedraw();
            under->RestartFrameTime();
            changed = static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    {
        const unsigned int message = QTE_ButtonMessage(*static_cast<const QMouseEvent*>(event));
        if (!message)
            return false;
        QTE_Viewport* viewport = ViewportFromHandle(watched);
        handled = type == QEvent::MouseButtonRelease ? HandleMouseUp(message, viewport)
                                                     : HandleMouseDown(message, viewport);
        changed = true;
        break;
    }
    case QEvent::Wheel:
    {
        // Only the vertical wheel counts, as the system's wheel message has no other.
        const int delta = static_cast<const QWheelEvent*>(event)->angleDelta().y();
        if (delta == 0)
            return false;
        if (under)
            under->RequestRedraw();
        handled = HandleMouseWheel(delta);
        break;
    }
    default:
        break;
    }
    if (changed)
    {
        const bool gizmoShownAfter = m_pDocument->m_pBoxGizmo && m_pDocument->m_pBoxGizmo->IsVisible();
        if (!gizmoShownBefore && !gizmoShownAfter && ActiveToolId() != 5)
        {
            if (under)
                under->RequestRedraw();
        }
        else
            RequestRedraw();
    }
    return handled;
}

void TQteDocumentWindow::EndSimulation(QTE_Viewport* viewport)
{
    viewport->m_bSimulation = false;
    viewport->m_bCursorCaptured = false;
    viewport->RequestRedraw();
}

bool TQteDocumentWindow::HandleKeyDown(uint8_t key, bool menuShortCut)
{
    if (!KeysAllowed())
        return false;
    QTE_Viewport* viewport = ViewportUnder();
    if (!viewport)
        return false;
    QTE_DocumentWindowHost& host = QTE_GetDocumentWindowHost();
    host.FocusSink();
    if (key == VK_ESCAPE && viewport->m_bSimulation)
    {
        EndSimulation(viewport);
        return true;
    }

    bool handled = false;
    m_pHotkeys->KeyDown(key);
    for (int id = m_pHotkeys->PollPress(); id != -1; id = m_pHotkeys->PollPress())
    {
        handled = true;
        if (id != CMD_TOGGLE_CONSOLE && host.ConsoleVisible())
        {
            m_pHotkeys->ResetFired();
            return true;
        }
        switch (id)
        {
        case CMD_GO_3D_NAV:
            if (viewport->Is2DView())
                return handled;
            m_bCameraMode = !m_bCameraMode;
            if (m_bCameraMode)
                viewport->CaptureCursor();
            else
                QTE_ShowCursor(true);
            viewport->m_bCursorCaptured = m_bCameraMode;
            ShowToolOnButtons();
            break;
        case CMD_CYCLE_PROJECTION:
            viewport->SetViewMode(viewport->m_iViewMode == QTE_Viewport::VIEW_YZ ? QTE_Viewport::VIEW_3D
                                                                                 : viewport->m_iViewMode + 1);
            RequestRedraw();
            break;
        case CMD_CYCLE_RENDER_TYPE:
            RequestRedraw();
            viewport->m_iRenderType = viewport->m_iRenderType >= 7 ? 1 : viewport->m_iRenderType + 1;
            viewport->UpdateCaption();
            break;
        case CMD_TOGGLE_CONSOLE:
            host.ToggleConsole();
            break;
        case CMD_TURN_TO_ENTITY:
            m_pDocument->TurnSelectionToBrushEntity(nullptr);
            break;
        case CMD_DELETE_OBJECT:
            m_pDocument->DeleteSelection();
            break;
        case CMD_MAXIMIZE_VIEWPORT:
            ToggleMaximizedViewport(viewport);
            break;
        case CMD_GO_GAME:
            viewport->m_bSimulation = true;
            viewport->m_bCursorCaptured = true;
            viewport->CaptureCursor();
            break;
        default:
            if (IsMoveCommand(id) && (id != CAM_UP || !viewport->Is2DView()))
                viewport->HandleMoveKey(id, true);
            else if (!m_pActiveTool)
                return handled;
            break;
        }
    }

    // The main window's commands (Ctrl+S, Ctrl+Z, the grid's keys) act whatever tool is active: their key
    // goes on to the main window, whose filter runs after this one, and a tool that keeps every key it
    // gets never sees it.
    if (menuShortCut)
    {
        m_pHotkeys->ResetFired();
        return handled;
    }
    if (!m_bCameraMode && m_pActiveTool)
    {
        // A key acts on the view under the cursor, as a button does.
        m_pActiveTool->SetViewport(viewport);
        handled = m_pActiveTool->ReciveKeyMessage(key, QTE_WM_KEYDOWN);
    }
    if (!handled && m_pDocument->m_pTextureHistory)
        m_pDocument->m_pTextureHistory->HandleKey(key);
    m_pHotkeys->ResetFired();
    return handled;
}

void TQteDocumentWindow::ReleaseKeys()
{
    QTE_ClearKeyStates();
    m_pHotkeys->ResetFired();
    // The held commands are reported released once, with every key up; their moves stop below.
    while (m_pHotkeys->PollRelease() != -1)
    {
    }
    for (const std::unique_ptr<QTE_Viewport>& viewport : m_pViewports)
        viewport->HandleMoveKey(-1, false);
}

bool TQteDocumentWindow::HandleKeyUp(uint8_t key)
{
    QTE_Viewport* viewport = ViewportUnder();
    if (key == VK_ESCAPE && viewport && viewport->m_bSimulation)
    {
        EndSimulation(viewport);
        return true;
    }
    if (!m_pActiveTool)
        return false;
    bool handled = false;
    m_pHotkeys->KeyUp(key);
    for (int id = m_pHotkeys->PollRelease(); id != -1; id = m_pHotkeys->PollRelease())
    {
        handled = true;
        if (viewport && IsMoveCommand(id))
            viewport->HandleMoveKey(id, false);
    }
    return handled;
}

bool TQteDocumentWindow::HandleMouseDown(unsigned int message, QTE_Viewport* viewport)
{
    const int button = QTE_MouseKeyFromMessage(message);
    m_MouseButtons[button] = 1;
    if (!m_pActiveTool || (viewport && viewport->m_bSimulation))
        return false;
    if (m_pDocument->m_pTextureHistory)
        m_pDocument->m_pTextureHistory->PickHovered();
    if (!viewport)
        return false;
    viewport->m_Camera.SetMode(button == 0 ? QTE_Camera::MODE_TURN : QTE_Camera::MODE_FLY);
    m_bCameraMode |= m_bCameraToolChosen;
    if (m_bCameraMode)
        viewport->m_bCursorCaptured = true;
    else
    {
        m_pActiveTool->SetViewport(viewport);
        m_pActiveTool->ReciveMouseMessage(message);
    }
    return true;
}

bool TQteDocumentWindow::HandleMouseUp(unsigned int message, QTE_Viewport* viewport)
{
    std::memset(m_MouseButtons, 0, sizeof(m_MouseButtons));
    if (!m_pActiveTool || (viewport && viewport->m_bSimulation))
        return false;
    const bool capturedBefore = AnyViewportCaptured();
    DrawPendingPick();
    // A capture that the tap's own pick began held nothing the user could feel: the pointer goes back to
    // where the tap was.
    const bool tapCaptured = !capturedBefore && AnyViewportCaptured();
    m_pDocument->DeselectGizmoHandles();
    for (const std::unique_ptr<QTE_Viewport>& each : m_pViewports)
        each->m_bCursorCaptured = false;
    QTE_ShowCursor(true);
    if (tapCaptured)
        QTE_SetCursorPos(static_cast<int>(m_vSavedCursorPos.x), static_cast<int>(m_vSavedCursorPos.y));
    if (!viewport)
        return false;
    if (m_bCameraMode)
    {
        // Camera navigation lasts until the first release.
        viewport->m_bCursorCaptured = false;
        m_bCameraMode = false;
        ShowToolOnButtons();
    }
    else
    {
        m_pActiveTool->SetViewport(viewport);
        m_pActiveTool->ReciveMouseMessage(message);
    }
    return false;
}

bool TQteDocumentWindow::GizmoDragged() const
{
    const QTE_3DGizmo* gizmo = m_pDocument->m_p3DGizmo;
    return gizmo && gizmo->m_iActivePart >= 0;
}

bool TQteDocumentWindow::AnyViewportCaptured() const
{
    for (const std::unique_ptr<QTE_Viewport>& each : m_pViewports)
        if (each->m_bCursorCaptured)
            return true;
    return false;
}

void TQteDocumentWindow::DrawPendingPick()
{
    const QTE_SelectionHelper& picking = m_pDocument->m_Picking;
    if (picking.m_iState == QTE_SelectionHelper::STATE_IDLE)
        return;
    const int index = IndexOfViewport(picking.m_pViewport);
    if (index >= 0)
        m_pViewports[index]->Redraw();
}

bool TQteDocumentWindow::HandleMouseWheel(int delta)
{
    QTE_Viewport* viewport = ViewportUnder();
    if (!viewport)
        return false;
    const float direction = delta > 0 ? 1.0f : -1.0f;
    if (viewport->Is2DView())
        viewport->SetZoom(viewport->m_fZoom + viewport->m_fZoom * (1.0f / 3.0f) * direction);
    else
        viewport->m_Camera.SetPosition(viewport->m_Camera.m_vPosition +
                                       viewport->m_Camera.m_vForward * (70.0f * direction));
    return true;
}

bool TQteDocumentWindow::IsKeyDown(int virtualKey) const
{
    // The application's one table: it follows the keyboard wherever the focus is, and a left or right
    // Shift, Ctrl or Alt, as the keyboard reports them, also holds its generic code down.
    return virtualKey >= 0 && virtualKey < 256 && QTE_IsKeyDown(static_cast<uint8_t>(virtualKey));
}
