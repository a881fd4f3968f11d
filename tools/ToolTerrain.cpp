/*
 * Handles the terrain tool's input and drawing. With the terrain editor shown and a sub-tool
 * active, a press begins a stroke and goes to the sub-tool. Otherwise it queues a pick that
 * OnPickResult turns into a selected terrain brush, an edited face or a new box. A stroke holds
 * the terrain's state from its first press; when EndStroke runs (on release, deactivation or a
 * window release), it becomes one history action if the terrain changed. RenderScene draws the
 * area picture and runs the active sub-tool on each drawn scene.
 */
#include "tools/ToolTerrain.h"

#include "core/ConsoleOutput.h"
#include "core/DevTextures.h"
#include "document/BoxGizmo.h"
#include "document/CreationStep.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/Gizmo3D.h"
#include "document/HistoryTracker.h"
#include "document/SelectionList.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "document/TerrainTransformAction.h"
#include "tools/ToolInput.h"
#include "views/DocumentWindow.h"
#include "views/DocumentWindowHost.h"
#include "views/Viewport.h"

#include <utility>

namespace
{
// Button indices as the viewport passes them to the mouse handlers.
enum
{
    BUTTON_LEFT = 0,
    BUTTON_MIDDLE = 1
};

// Virtual-key codes of Enter and Escape.
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;

// The face of the terrain brush under the pick's point; null when the pick hits none of them.
QTE_TerrainFace* FaceUnderPick(QTE_Document* document, QTE_SelectableObject* brush)
{
    const int part = document->m_Picking.PickGizmoHandle(brush);
    // The part index must name one of the FACE_COUNT faces; -1 or FACE_COUNT gives null.
    if (part < 0 || part >= QTE_TerrainBrush::FACE_COUNT)
        return nullptr;
    return static_cast<QTE_TerrainBrush*>(brush)->m_pFaces[part];
}
} // namespace

QTE_ToolTerrain::QTE_ToolTerrain()
{
    m_SubTools.push_back(std::make_unique<QTE_RaiseLowerSubTool>(this));
    m_SubTools.push_back(std::make_unique<QTE_VertexLockSubTool>(this));
    // The callback asks for the edited face at each draw, so the picture follows whatever face the
    // editor window switches to.
    m_Projector.m_DrawCallback = []
    {
        if (QTE_TerrainFace* face = QTE_GetEditorWindowServices()->TerrainEditedFace())
            face->DrawShape();
    };
}

QTE_ToolTerrain::~QTE_ToolTerrain() = default;

// Sub-tools are searched in the order the constructor added them, and an id that none of them has
// is a fatal error.
void QTE_ToolTerrain::Select_Tool(int id)
{
    if (id == SUBTOOL_NONE)
    {
        m_pActiveSubTool = nullptr;
        return;
    }
    for (const auto& subTool : m_SubTools)
    {
        if (subTool->GetID() == id)
        {
            m_pActiveSubTool = subTool.get();
            return;
        }
    }
    QTE_FatalError("QTE_ToolTerrain::Select_Tool(): неизвестный ID %d", id);
}

bool QTE_ToolTerrain::OnMouseDown(int button, bool /*doubleClick*/)
{
    // This is set before anything else, so a pick result arriving after the release can tell the
    // click is over, and IsBusy reports the held button.
    m_bButtonHeld = true;
    QTE_Viewport* viewport = m_pViewport;
    if (QTE_GetEditorWindowServices()->TerrainEditorVisible() && m_pActiveSubTool)
    {
        // The stroke begins before the sub-tool sees the press, so the kept state is from before
        // the press. This path needs no document and answers false.
        BeginStroke();
        m_pActiveSubTool->OnMouseDown(button);
        return false;
    }
    if (!QTE_ViewportDocument(viewport))
        return false;
    // Middle in a 3D view falls through and returns false.
    if (button == BUTTON_MIDDLE && viewport->Is2DView())
    {
        viewport->CaptureMouse();
        return true;
    }
    if (button != BUTTON_LEFT)
        return false;
    QTE_QueuePickAtCursor(viewport, [this, viewport](QTE_SelectableObject* picked, int)
                          { OnPickResult(viewport, picked); });
    return true;
}

void QTE_ToolTerrain::OnPickResult(QTE_Viewport* viewport, QTE_SelectableObject* picked)
{
    // A gizmo handle changes nothing here.
    if (picked && picked->Classify() == SO_GIZMO_HANDLE)
        return;
    QTE_Document* document = QTE_ViewportDocument(viewport);
    QTE_EditorWindowServices* windows = QTE_GetEditorWindowServices();
    if (picked && picked->Classify() == SO_TERRAIN_BRUSH)
    {
        if (!windows->TerrainEditorVisible())
        {
            // With the window hidden, the brush becomes the only selection and the box shows. No
            // history action is pushed, and no new box or mouse look starts.
            document->ClearSelection();
            picked->m_bSelected = true;
            document->m_Selection.push_back(picked);
            document->m_pBoxGizmo->Show();
            return;
        }
        QTE_TerrainFace* face = FaceUnderPick(document, picked);
        // A miss on every face changes nothing, not even the selection.
        if (!face)
            return;
        document->ClearSelection();
        QTE_AddUniqueSelectable(document->m_Selection, face);
        windows->SetTerrainEditedFace(face);
    }
    else
    {
        // Anything else clears the selection and the editor's face before the box or mouse look
        // below.
        document->ClearSelection();
        windows->SetTerrainEditedFace(nullptr);
    }
    // A quick click was released before its pick ran: nothing is held, so no box follows the cursor and
    // the view does not keep the mouse.
    if (!m_bButtonHeld)
        return;
    if (viewport->Is2DView())
        document->m_pBoxGizmo->BeginCreate(viewport);
    else
        viewport->CaptureMouse();
}

bool QTE_ToolTerrain::OnMouseUp(int button)
{
    m_bButtonHeld = false;
    // The sub-tool hears of the release before EndStroke captures the terrain's state after the
    // stroke.
    if (m_pActiveSubTool)
        m_pActiveSubTool->OnMouseUp(button);
    EndStroke();
    if (QTE_ViewportDocument(m_pViewport))
        QTE_ViewportDocument(m_pViewport)->m_pBoxGizmo->EndDrag(m_pViewport);
    return false;
}

bool QTE_ToolTerrain::OnKeyDown(int virtualKey)
{
    // Keys reach the tool without a viewport of their own: they act on the active window.
    TQteDocumentWindow* window = QTE_ActiveDocumentWindow();
    if (!window)
        return false;
    QTE_Document* document = window->m_pDocument.get();
    switch (virtualKey)
    {
    case KEY_ENTER:
        // Enter reports the key as used even when the box makes no terrain.
        CreateTerrainBrush(document);
        return true;
    case KEY_ESCAPE:
        // Esc hands the window to the select tool as if its button were clicked.
        QTE_GetDocumentWindowHost().SelectToolButtonClick(*window);
        return true;
    default:
        return false;
    }
}

bool QTE_ToolTerrain::OnMouseMove(const Vector& delta)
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

void QTE_ToolTerrain::OnActivate()
{
    // The area picture is set again on every activation.
    m_Projector.m_pTexture = g_TerrainToolAreaTexture;
    QTE_GetEditorWindowServices()->ShowTerrainEditor();
}

void QTE_ToolTerrain::OnDeactivate()
{
    // Releasing first ends any open stroke, so its change is recorded before the editor closes.
    ReleaseButtons();
    QTE_GetEditorWindowServices()->CloseTerrainEditor();
}

void QTE_ToolTerrain::ReleaseWindow(const TQteDocumentWindow& window)
{
    // The buttons are let go only when the tool's viewport is in this window, which may record the
    // stroke while its map still exists. A stroke on this window's map that is still open after
    // that is dropped unrecorded.
    if (window.IndexOfViewport(m_pViewport) >= 0)
        ReleaseButtons();
    // The map goes with its window, and the stroke on it.
    if (m_Stroke.document == window.m_pDocument.get())
        m_Stroke = {};
    // The sub-tool was chosen for this window's map: the tool chosen again starts without one.
    if (window.m_pActiveTool == this)
        m_pActiveSubTool = nullptr;
    QTE_Tool::ReleaseWindow(window);
}

void QTE_ToolTerrain::ReleaseButtons()
{
    m_bButtonHeld = false;
    // Every sub-tool's direction goes to 0, so none keeps acting as if pressed.
    for (const auto& subTool : m_SubTools)
        subTool->m_iDirection = 0;
    EndStroke();
}

void QTE_ToolTerrain::BeginStroke()
{
    // A second button during a stroke goes on with it.
    if (m_Stroke.shape)
        return;
    QTE_TerrainFace* face = QTE_GetEditorWindowServices()->TerrainEditedFace();
    QTE_TerrainBrush* terrain = face ? face->m_pOwner : nullptr;
    // If there is no edited face, or its terrain has no document, no stroke begins, though the
    // sub-tool still gets the press.
    if (!terrain || !terrain->m_pDocument)
        return;
    // The stroke keeps the document, not the terrain; EndStroke finds the terrain again by the
    // object id the action holds.
    m_Stroke.document = terrain->m_pDocument;
    m_Stroke.shape = std::make_unique<QTE_TerrainTransformAction>();
    m_Stroke.shape->CaptureBefore(terrain);
}

void QTE_ToolTerrain::EndStroke()
{
    // The member is emptied first, so a stroke ends only once. The action is freed on return
    // unless the history took it.
    Stroke stroke = std::exchange(m_Stroke, {});
    if (!stroke.shape)
        return;
    QTE_SelectableObject* object = stroke.document->FindObjectById(stroke.shape->m_iObjectId);
    // If the id no longer finds an object, or finds one of another kind, the stroke is dropped.
    if (!object || object->Classify() != SO_TERRAIN_BRUSH)
        return;
    stroke.shape->CaptureAfter(static_cast<QTE_TerrainBrush*>(object));
    // release hands the action to the history.
    if (stroke.shape->ChangesMap())
        stroke.document->m_pHistory->PushAction(stroke.shape.release());
}

void QTE_ToolTerrain::RenderScene(QTE_Document& document)
{
    // Only a document holding the edited face gets the picture, drawn at the radius the editor
    // window sets.
    if (QTE_EditedTerrainFaceOf(document))
        m_Projector.Draw(QTE_GetEditorWindowServices()->TerrainRadius());
    // Apply runs on every drawn scene; whether it changes the grid is up to the sub-tool.
    if (m_pActiveSubTool)
        m_pActiveSubTool->Apply(document);
}

void QTE_ToolTerrain::CreateTerrainBrush(QTE_Document* document)
{
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    // A hidden box was cancelled or already filled: its terrain would lie over the last one.
    if (!box->IsVisible() || !document->GizmoBoxHasRoom())
        return;
    // The creation step is made before the brush and given it afterwards, so the new terrain is
    // one history step.
    QTE_CreationStep step(document);
    auto* terrain = QTE_TerrainBrush::CreateFromGizmo(box, document->m_pCurrentTexture);
    document->AddTerrainBrush(terrain);
    document->RequestRedraw();
    box->Hide();
    step.Push(terrain);
}
