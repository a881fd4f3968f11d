#pragma once

#include "document/SelectionHelper.h"

#include <functional>

class QTE_Document;
class QTE_HotkeyExecutor;
class QTE_Viewport;
class TQteDocumentWindow;

// What the tools share of reading the document window's input.

// The document of the viewport's window; null for a viewport outside a window.
QTE_Document* QTE_ViewportDocument(const QTE_Viewport* viewport);
// The window of the active document; null when there is none.
TQteDocumentWindow* QTE_ActiveDocumentWindow();
// Queues an object pick at the cursor's client position for the viewport's next frame.
void QTE_QueuePickAtCursor(QTE_Viewport* viewport, QTE_SelectionHelper::ObjectResultCallback result);
// A key press through the tool's hotkey executor: each command it fires goes to run, then the window's
// viewports are asked to redraw. run answers false to report the key not handled at once. The fired
// marks are reset at the end; true when any command fired.
bool QTE_RunToolCommands(QTE_HotkeyExecutor& executor, QTE_Viewport* viewport, int virtualKey,
                         const std::function<bool(int commandId)>& run);
