/*
 * Keeps the process-wide registry of editing tools and the base behaviour that each tool inherits.
 * Tools are registered once and owned by g_tools. Lookup by id, window release and shutdown all
 * walk the registry in registration order. Raw button and key messages become the virtual
 * OnMouseDown, OnMouseUp, OnKeyDown and OnKeyUp calls that subclasses override, and the base mouse
 * move pans a 2D viewport. A tool's viewport pointer is set from outside before its messages
 * arrive, and it is cleared when the window holding that viewport goes.
 */
#include "views/Tool.h"

#include "core/ConsoleOutput.h"
#include "core/HotkeyExecutor.h"
#include "core/MouseMessages.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <vector>

namespace
{
// Owned; tools still registered when the process ends without its shutdown chain go with it.
std::vector<std::unique_ptr<QTE_Tool>> g_tools;
} // namespace

QTE_Tool::QTE_Tool(const char* commandSet)
{
    // Without a command set name no hotkey executor is made, so m_pHotkeys stays null.
    if (commandSet)
        m_pHotkeys = std::make_unique<QTE_HotkeyExecutor>(commandSet);
}

QTE_Tool::~QTE_Tool() = default;

bool QTE_Tool::OnMouseMove(const Vector& delta)
{
    QTE_Viewport* viewport = m_pViewport;
    if (!viewport || !viewport->Is2DView())
        return false;
    // Dragging 10 pixels right at zoom 0.25 moves the pan by 10 / 0.25 * 2 = 80 world units. Y is
    // subtracted because screen y grows downward while the view's vertical axis grows upward.
    viewport->m_fPanX += delta.x / viewport->m_fZoom * 2.0f;
    viewport->m_fPanY -= delta.y / viewport->m_fZoom * 2.0f;
    // The box gizmo's creation is refreshed against the new pan so that it keeps following the
    // cursor. Without a window or document the pan still applies.
    if (viewport->m_pWindow && viewport->m_pWindow->m_pDocument)
        viewport->m_pWindow->m_pDocument->m_pBoxGizmo->UpdateCreate(viewport);
    return true;
}

void QTE_Tool::ReleaseWindow(const TQteDocumentWindow& window)
{
    // Only a viewport that belongs to the departing window is dropped; a tool pointing into
    // another window keeps its viewport.
    if (window.IndexOfViewport(m_pViewport) >= 0)
        m_pViewport = nullptr;
}

bool QTE_Tool::ReciveMouseMessage(unsigned int message)
{
    // Each down or double-click message maps to a button index (0 left, 1 middle, 2 right), with
    // the double-click flag set only for the DBLCLK variant.
    switch (message)
    {
    case QTE_WM_LBUTTONDOWN:
    case QTE_WM_LBUTTONDBLCLK:
        return OnMouseDown(0, message == QTE_WM_LBUTTONDBLCLK);
    case QTE_WM_MBUTTONDOWN:
    case QTE_WM_MBUTTONDBLCLK:
        return OnMouseDown(1, message == QTE_WM_MBUTTONDBLCLK);
    case QTE_WM_RBUTTONDOWN:
    case QTE_WM_RBUTTONDBLCLK:
        return OnMouseDown(2, message == QTE_WM_RBUTTONDBLCLK);
    case QTE_WM_LBUTTONUP:
        return OnMouseUp(0);
    case QTE_WM_MBUTTONUP:
        return OnMouseUp(1);
    case QTE_WM_RBUTTONUP:
        return OnMouseUp(2);
    default:
        QTE_Printf("QTE_Tool::ReciveMouseMessage(): неизвестное сообщение %d!", static_cast<int>(message));
        return false;
    }
}

bool QTE_Tool::ReciveKeyMessage(int virtualKey, unsigned int message)
{
    // Only QTE_WM_KEYDOWN counts as a press; every other message value is treated as a release.
    return message == QTE_WM_KEYDOWN ? OnKeyDown(virtualKey) : OnKeyUp(virtualKey);
}

void QTE_RegisterTool(QTE_Tool* tool)
{
    // The registry takes ownership of the raw pointer, and the caller must not delete the tool
    // afterwards.
    g_tools.emplace_back(tool);
}

std::vector<QTE_Tool*> QTE_GetTools()
{
    std::vector<QTE_Tool*> tools;
    for (const auto& tool : g_tools)
        tools.push_back(tool.get());
    return tools;
}

void QTE_ClearToolRegistry()
{
    // Each pointer is released from its unique_ptr before the clear, so the vector empties without
    // running any tool's Shutdown or destructor.
    for (auto& tool : g_tools)
        (void)tool.release();
    g_tools.clear();
}

QTE_Tool* QTE_SelectTool(int id)
{
    // Linear search in registration order; when ids repeat, the earliest registered tool wins.
    for (const auto& tool : g_tools)
    {
        if (tool->GetID() == id)
            return tool.get();
    }
    QTE_FatalError("QTE_SelectTool(): неизвестный id инструмента %d!", id);
}

void QTE_ReleaseWindowFromTools(const TQteDocumentWindow& window)
{
    for (const auto& tool : g_tools)
        tool->ReleaseWindow(window);
}

void QTE_ShutdownTools()
{
    for (auto& tool : g_tools)
    {
        // Shutdown runs on a live tool just before it is destroyed. Tools later in the order are
        // still alive while an earlier one shuts down.
        tool->Shutdown();
        tool.reset();
    }
    // The slots are already null after the loop; clearing them leaves the registry empty, so a
    // later QTE_GetTools returns nothing.
    g_tools.clear();
}
