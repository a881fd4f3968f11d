/*
 * Input for the brush tool in a document's viewport, driving the document's box gizmo. A left
 * press queues a pick at the cursor and starts a new box unless the pick is an object that is not
 * a brush; motion pans a captured view and updates the box; a release ends the drag and, with
 * automatic brushes on, turns a box that was being drawn into a brush. Middle captures the mouse
 * for panning in 2D views only, right opens the create-brush popup at the cursor, and hotkeys
 * create from the box or hide it.
 */
#include "tools/ToolBrushObject.h"

#include "core/Cursor.h"
#include "core/EditorOptions.h"
#include "core/HotkeyExecutor.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/SelectableObject.h"
#include "tools/ToolInput.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

namespace
{
enum
{
    CMD_CREATE_BRUSH = 1000,
    CMD_UNSELECT = 1001
};

enum
{
    BUTTON_LEFT = 0,
    BUTTON_MIDDLE = 1,
    BUTTON_RIGHT = 2
};
} // namespace

bool QTE_ToolBrushObject::OnMouseDown(int button, bool /*doubleClick*/)
{
    QTE_Viewport* viewport = m_pViewport;
    if (!QTE_ViewportDocument(viewport))
        return false;
    switch (button)
    {
    case BUTTON_LEFT:
        // The lambda keeps the viewport pressed, so the result goes to it even if the tool's
        // viewport changes before the pick completes.
        QTE_QueuePickAtCursor(viewport, [this, viewport](QTE_SelectableObject* picked, int)
                              { OnPickResult(viewport, picked); });
        return true;
    case BUTTON_MIDDLE:
        if (!viewport->Is2DView())
            return false;
        viewport->CaptureMouse();
        return true;
    case BUTTON_RIGHT:
    {
        int x, y;
        QTE_GetCursorPos(x, y);
        viewport->m_pWindow->PopupCreateBrush(x, y);
        return false;
    }
    default:
        return false;
    }
}

void QTE_ToolBrushObject::OnPickResult(QTE_Viewport* viewport, QTE_SelectableObject* picked)
{
    if (picked && picked->Classify() != SO_BRUSH)
        return;
    QTE_Document* document = QTE_ViewportDocument(viewport);
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    // A null pick, or a brush, starts a box in this viewport.
    box->BeginCreate(viewport);
    // The flags go with the list: an object left marked would show as selected while Copy, Delete and the
    // gizmo pass it by.
    document->ClearSelection();
    box->m_iColorScheme = QTE_BoxGizmo::SCHEME_NEW_OBJECT;
}

bool QTE_ToolBrushObject::CanPick(int kind)
{
    return kind != SO_BRUSH;
}

bool QTE_ToolBrushObject::OnMouseMove(const Vector& delta)
{
    QTE_Viewport* viewport = m_pViewport;
    QTE_Document* document = QTE_ViewportDocument(viewport);
    if (!document)
        return false;
    if (viewport->m_bCursorCaptured)
    {
        // Y is inverted: a motion of (10, 4) adds 10 to pan x and takes 4 from pan y.
        viewport->m_fPanX += delta.x;
        viewport->m_fPanY -= delta.y;
    }
    // Called on every move, whether or not a box is being created.
    document->m_pBoxGizmo->UpdateCreate(viewport);
    return true;
}

bool QTE_ToolBrushObject::OnMouseUp(int /*button*/)
{
    QTE_Viewport* viewport = m_pViewport;
    QTE_Document* document = QTE_ViewportDocument(viewport);
    if (!document)
        return false;
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    // Read before EndDrag so the decision below reflects this drag.
    const bool boxDrawn = box->m_bCreating;
    box->EndDrag(viewport);
    // Any button's release ends the capture.
    viewport->m_bCursorCaptured = false;
    // Only the release that ends drawing a box creates: a pan or a press on an entity leaves the box of
    // an earlier creation alone.
    if (EditorOptions.m_bAutoBrushes && boxDrawn)
    {
        document->CreateObjectInGizmo();
        viewport->SetCursorShape(QTE_DocumentViewport::CURSOR_DEFAULT);
    }
    return false;
}

bool QTE_ToolBrushObject::OnKeyDown(int virtualKey)
{
    QTE_Viewport* viewport = m_pViewport;
    QTE_Document* document = QTE_ViewportDocument(viewport);
    // Without hotkeys no key is handled.
    if (!document || !m_pHotkeys)
        return false;
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    return QTE_RunToolCommands(*m_pHotkeys, viewport, virtualKey,
                               [document, box, viewport](int id)
                               {
                                   switch (id)
                                   {
                                   case CMD_CREATE_BRUSH:
                                       // A hidden box was cancelled or already filled.
                                       if (box->IsVisible())
                                           document->CreateObjectInGizmo();
                                       break;
                                   case CMD_UNSELECT:
                                       box->Hide();
                                       break;
                                   }
                                   // The cursor shape resets after every command id, including ids
                                   // neither case names, and the command counts as handled.
                                   viewport->SetCursorShape(QTE_DocumentViewport::CURSOR_DEFAULT);
                                   return true;
                               });
}

bool QTE_ToolBrushObject::OnKeyUp(int virtualKey)
{
    // Key releases reach the hotkey state but are never reported handled.
    if (m_pHotkeys)
        m_pHotkeys->KeyUp(static_cast<uint8_t>(virtualKey));
    return false;
}
