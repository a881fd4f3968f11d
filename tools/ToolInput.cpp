/*
 * Input helpers the tools share: finding a viewport's or the active document's window and
 * document, queuing a pick at the cursor, and passing a key press through a hotkey executor to a
 * command callback.
 */
#include "tools/ToolInput.h"

#include "core/ActiveDocument.h"
#include "core/HotkeyExecutor.h"
#include "document/Document.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <cstdint>

QTE_Document* QTE_ViewportDocument(const QTE_Viewport* viewport)
{
    return viewport && viewport->m_pWindow ? viewport->m_pWindow->m_pDocument.get() : nullptr;
}

TQteDocumentWindow* QTE_ActiveDocumentWindow()
{
    QTE_Document* document = QTE_GetActiveDocument();
    return document ? dynamic_cast<TQteDocumentWindow*>(document->m_pWindow) : nullptr;
}

// The viewport must belong to a window with a document, because the result is used without a null
// check. The cursor position is truncated to whole pixels.
void QTE_QueuePickAtCursor(QTE_Viewport* viewport, QTE_SelectionHelper::ObjectResultCallback result)
{
    float x, y;
    viewport->CursorClientPos(x, y);
    QTE_ViewportDocument(viewport)->QueuePick(viewport, static_cast<int>(x), static_cast<int>(y),
                                              std::move(result));
}

bool QTE_RunToolCommands(QTE_HotkeyExecutor& executor, QTE_Viewport* viewport, int virtualKey,
                         const std::function<bool(int commandId)>& run)
{
    executor.KeyDown(static_cast<uint8_t>(virtualKey));
    bool fired = false;
    // Commands are polled until PollPress returns -1. The first command the callback refuses stops
    // the loop, and the window is not redrawn for it.
    for (int id = executor.PollPress(); id != -1; id = executor.PollPress())
    {
        if (!run(id))
        {
            // A key passed on must fire again at its next press.
            executor.ResetFired();
            return false;
        }
        fired = true;
        viewport->m_pWindow->RequestRedraw();
    }
    executor.ResetFired();
    return fired;
}
