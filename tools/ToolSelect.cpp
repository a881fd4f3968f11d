/*
 * Handles the select tool's mouse and keys. A press either starts mouse look at once or queues a
 * pick at the cursor, and the pick's result comes back later through OnPickObject (left) or
 * OnPickFace (right), each bound to the viewport that was pressed. OnPickObject changes the
 * document's selection and box gizmo. In face mode it also stores the face that a later
 * right-button pick copies from through OnPickFace. Release ends the gizmo drags and may select
 * what a drawn rectangle holds; keys run through the hotkey table as command ids.
 */
#include "tools/ToolSelect.h"

#include "core/EditorOptions.h"
#include "core/HotkeyExecutor.h"
#include "core/KeyStates.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/EditorHandles.h"
#include "document/EditorWindowServices.h"
#include "document/FaceTextureEdit.h"
#include "document/Gizmo3D.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "document/SeamlessCopyTexture.h"
#include "document/SelectionActions.h"
#include "document/SelectionList.h"
#include "tools/ToolInput.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <cmath>

namespace
{
// Command ids the hotkey table passes to the handler in OnKeyDown.
enum
{
    CMD_CLONE_SELECTION = 1000,
    CMD_GRAB_OBJECTS = 1001,
    CMD_UNSELECT = 1002
};

// Button indices as the viewport passes them to the mouse handlers.
enum
{
    BUTTON_LEFT = 0,
    BUTTON_MIDDLE = 1,
    BUTTON_RIGHT = 2
};

// Face mode: while this is true, a pick on a brush works on the single face under the cursor, and
// the right button copies alignment instead of opening the context menu.
bool FaceWindowVisible()
{
    return QTE_GetEditorWindowServices()->TextureWindowVisible();
}

// The face of the brush under the pick's point; null when the pick hits none of them.
QTE_MapFace* FaceUnderPick(QTE_Document* document, QTE_SelectableObject* brush)
{
    // The pick's part index on the brush is used as an index into its faces. For a brush with 6
    // faces, part 3 gives faces[3], while part -1 or part 6 gives null.
    const int part = document->m_Picking.PickGizmoHandle(brush);
    const MiniVector<QTE_MapFace*>& faces = static_cast<QTE_BrushObject*>(brush)->m_Faces;
    // The sign test comes first, so the cast to unsigned cannot turn a negative part into a huge
    // index that then passes the count test.
    return part >= 0 && static_cast<uint32_t>(part) < faces.count ? faces[part] : nullptr;
}
} // namespace

bool QTE_ToolSelect::OnMouseDown(int button, bool /*doubleClick*/)
{
    QTE_Viewport* viewport = m_pViewport;
    // Without a document behind the viewport the press is not taken.
    if (!QTE_ViewportDocument(viewport))
        return false;
    // Shift is read from the global state of the left Shift key, not from the window's key state
    // that the Ctrl test uses.
    if (button == BUTTON_MIDDLE || (button == BUTTON_LEFT && QTE_IsKeyDown(VK_LSHIFT)))
    {
        viewport->CaptureMouse();
        viewport->m_Camera.SetMode(button == BUTTON_MIDDLE ? QTE_Camera::MODE_FLY : QTE_Camera::MODE_TURN);
        return true;
    }
    if (button == BUTTON_RIGHT)
    {
        if (!FaceWindowVisible())
        {
            viewport->m_pWindow->ShowContextMenu(viewport);
            return false;
        }
        // The viewport is captured by value, so the result acts on the view that was pressed even
        // if m_pViewport has changed by the time the pick runs.
        QTE_QueuePickAtCursor(viewport, [this, viewport](QTE_SelectableObject* picked, int)
                              { OnPickFace(viewport, picked); });
        return true;
    }
    if (button != BUTTON_LEFT)
        return false;
    QTE_QueuePickAtCursor(viewport, [this, viewport](QTE_SelectableObject* picked, int)
                          { OnPickObject(viewport, picked); });
    return true;
}

void QTE_ToolSelect::OnPickObject(QTE_Viewport* viewport, QTE_SelectableObject* picked)
{
    QTE_Document* document = QTE_ViewportDocument(viewport);
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    const bool faceMode = FaceWindowVisible();
    // The selection is cleared unless Ctrl is held in the window or an editor object was hit, so
    // pressing a handle keeps the selection it works on. A plain click on an object without Ctrl
    // therefore makes it the only selected one before the toggle below.
    if (!viewport->m_pWindow->IsKeyDown(VK_CONTROL) && (!picked || picked->Role() != RO_EDITOR_OBJECT))
        document->ClearSelection();

    if (!picked)
    {
        // Empty space in a 2D view starts drawing the box from the cursor as a selection rectangle
        // in the selection colours; OnMouseUp may then select what it holds.
        if (viewport->Is2DView())
        {
            box->BeginCreate(viewport);
            box->m_iColorScheme = QTE_BoxGizmo::SCHEME_SELECTION;
        }
        else
        {
            // Dragging on empty space turns or flies the camera.
            box->Hide();
            viewport->CaptureMouse();
        }
        return;
    }

    QTE_SelectableObject* target = picked;
    QTE_MapFace* face = nullptr;
    // In face mode a brush hit resolves to its face, which becomes both the target and the source
    // for the next right-button copy. A miss on every face leaves the selection as it was cleared
    // above.
    if (faceMode && picked->Classify() == SO_BRUSH)
    {
        face = FaceUnderPick(document, picked);
        if (!face)
            return;
        target = face;
        document->SetSeamlessCopySource(face);
    }
    else if (picked->Role() == RO_EDITOR_OBJECT)
    {
        // Handles, gizmo parts and the box's frame are pressed by the pick pass after this.
        return;
    }

    // Face mode hides the box and gives the cursor back; object mode shows the box around the
    // target.
    if (faceMode)
    {
        box->Hide();
        viewport->m_bCursorCaptured = false;
    }
    else
    {
        box->Show();
        box->ExtendToObject(target);
    }

    // A second click on a selected target deselects it, and this path pushes no history action.
    if (target->m_bSelected)
    {
        RemoveFromSelection(document, target);
        return;
    }
    // The action records the selection before and after the change; the history takes the action.
    auto* action = new QTE_SelectAction;
    action->CaptureBefore(document);
    target->m_bSelected = true;
    QTE_AddUniqueSelectable(document->m_Selection, target);
    action->CaptureAfter(document);
    document->m_pHistory->PushAction(action);
    // The box is fitted after the addition, so it covers the whole selection and not only the new
    // object.
    box->FitToSelection();
    // The texture window loads the picked face.
    if (face)
        QTE_GetEditorWindowServices()->LoadFromFace(face);
}

void QTE_ToolSelect::OnPickFace(QTE_Viewport* viewport, QTE_SelectableObject* picked)
{
    QTE_Document* document = QTE_ViewportDocument(viewport);
    QTE_MapFace* source = document->SeamlessCopySource();
    // The source comes from an earlier left click in face mode. The window is checked again
    // because it may have closed between the press and the pick.
    if (!source || !picked || picked->Classify() != SO_BRUSH || !FaceWindowVisible())
        return;
    QTE_MapFace* face = FaceUnderPick(document, picked);
    if (!face)
        return;
    // The copy runs as the callback of QTE_RecordFaceEdit, which is given the brush that owns the
    // target face.
    QTE_RecordFaceEdit(document, {static_cast<QTE_BrushObject*>(picked)},
                       [source, face] { QTE_SeamlessCopyTexture(source, face); });
    document->RequestRedraw();
}

void QTE_ToolSelect::RemoveFromSelection(QTE_Document* document, QTE_SelectableObject* object)
{
    object->m_bSelected = false;
    MiniVector<QTE_SelectableObject*>& selection = document->m_Selection;
    // A linear search where only the first match is erased; an object not in the list only loses
    // its flag.
    for (uint32_t i = 0; i < selection.count; ++i)
    {
        if (selection[i] == object)
        {
            selection.erase(i);
            return;
        }
    }
}

bool QTE_ToolSelect::OnMouseUp(int /*button*/)
{
    QTE_Viewport* viewport = m_pViewport;
    QTE_Document* document = QTE_ViewportDocument(viewport);
    if (!document)
        return true;
    // Only the 3D views feed the 3D gizmo (see OnMouseMove), so only they end its drag.
    if (!viewport->Is2DView())
        document->m_p3DGizmo->EndDrag();
    viewport->m_bCursorCaptured = false;
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    box->EndDrag(viewport);
    // The box's diagonal tells a drawn rectangle from a click: a box from (0,0,0) to (0.05,0.05,0)
    // is about 0.07 long and selects nothing, while a 64 by 64 one selects. With anything
    // selected, the box is left as it is.
    const Vector diagonal = box->m_vMaxs - box->m_vMins;
    if (EditorOptions.m_bAutoSelect && document->m_Selection.count == 0 &&
        std::sqrt(diagonal.Dot(diagonal)) > 0.1f)
        document->SelectInGizmoBox();
    return true;
}

bool QTE_ToolSelect::OnMouseMove(const Vector& delta)
{
    QTE_Document* document = QTE_ViewportDocument(m_pViewport);
    if (!document || m_pViewport->Is2DView())
        return QTE_Tool::OnMouseMove(delta);
    // While no box shows, false leaves the motion unhandled here.
    if (!document->m_pBoxGizmo->IsVisible())
        return false;
    document->m_p3DGizmo->Drag(delta);
    return true;
}

bool QTE_ToolSelect::OnKeyDown(int virtualKey)
{
    QTE_Document* document = QTE_ViewportDocument(m_pViewport);
    // With no document or no hotkey table, no key is taken.
    if (!document || !m_pHotkeys)
        return false;
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    // The handler's return value tells whether the key was used; false passes it on.
    return QTE_RunToolCommands(*m_pHotkeys, m_pViewport, virtualKey,
                               [document, box](int id)
                               {
                                   switch (id)
                                   {
                                   case CMD_CLONE_SELECTION:
                                       // Passed on: the texture history may use the key.
                                       if (document->m_Selection.count == 0)
                                           return false;
                                       document->CloneSelection();
                                       break;
                                   case CMD_GRAB_OBJECTS:
                                       // Grab needs the box. The selection is cleared first, so
                                       // only what the box holds ends up selected.
                                       if (!box->IsVisible())
                                           return false;
                                       box->Hide();
                                       document->ClearSelection();
                                       document->SelectInGizmoBox();
                                       break;
                                   // Unselect takes the key even with nothing selected.
                                   case CMD_UNSELECT:
                                       box->Hide();
                                       document->ClearSelection();
                                       break;
                                   }
                                   // Ids not listed also count as used.
                                   return true;
                               });
}

bool QTE_ToolSelect::OnKeyUp(int virtualKey)
{
    // The hotkey table is told of each release, while the key itself is passed on (false).
    if (m_pHotkeys)
        m_pHotkeys->KeyUp(static_cast<uint8_t>(virtualKey));
    return false;
}
