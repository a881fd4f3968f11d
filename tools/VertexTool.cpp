/*
 * Implements the vertex tool, which moves the vertex and edge records of the selected brushes. A
 * left press queues a normal pick, then a custom pick that draws each record as a point coloured
 * with its id; OnPickResult counts the records again in the same order to find the hit. While the
 * left button is held, RenderScene turns snapped cursor motion in a 2D view into a move of the
 * selected corners. Each brush is captured once, before its first change, into its document's
 * m_CornerEdits entry. RecordCornerEdits pushes the changed brushes on commit or deactivation, or
 * when the history calls m_OpenEdit.
 */
#include "tools/VertexTool.h"

#include "engine/GLEntryPoints.h"

#include "core/ActiveDocument.h"
#include "core/BBox.h"
#include "core/ConsoleOutput.h"
#include "core/KeyStates.h"
#include "document/BoxGizmo.h"
#include "document/BrushActions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "document/EditorWindowServices.h"
#include "document/HistoryTracker.h"
#include "document/ViewAxes.h"
#include "tools/ToolInput.h"
#include "views/DocumentWindow.h"
#include "views/DocumentWindowHost.h"
#include "views/Viewport.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
// BUTTON_COUNT bounds every button index before it indexes m_bButtonHeld.
enum
{
    BUTTON_LEFT = 0,
    BUTTON_MIDDLE = 1,
    BUTTON_COUNT = 3
};

constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_E = 69;
// Pick ids grow by this step: the records get 1, 17, 33 and so on, and 0 is left for nothing hit.
constexpr uint32_t PICK_ID_STEP = 16;
// In the pick pass each record is drawn as a square point this many pixels wide.
constexpr float PICK_POINT_SIZE = 10.0f;
// The box reaches through any map along the view's depth axis.
constexpr float BOX_DEPTH_MIN = -999999.0f;
constexpr float BOX_DEPTH_MAX = 9999999.0f;

// The brushes in the selection, in its order.
template <class Visit> void ForEachSelectedBrush(QTE_Document* document, Visit visit)
{
    // A null document visits nothing.
    if (!document)
        return;
    for (QTE_SelectableObject* object : document->m_Selection)
    {
        if (object->Classify() == SO_BRUSH)
            visit(*static_cast<QTE_BrushObject*>(object));
    }
}

void PickPoint(uint32_t id, const Vector& position)
{
    // The id is split over the colour's bytes (red bits 0-7, green 8-15, blue 16-23), so only its
    // low 24 bits reach the pick. For example, id 273 is drawn as red 17, green 1, blue 0.
    glColor3ub(id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF);
    glVertex3f(position.x, position.y, position.z);
}

// Where Esc puts the brush's handles back.
void KeepPositionsForEsc(QTE_BrushObject& brush)
{
    // Both kinds of record save their position, and Cancel puts both back.
    for (auto* handles : {&brush.m_VertexHandles, &brush.m_EdgeHandles})
    {
        for (qte_brush_handle_s& handle : *handles)
            handle.m_vSavedPosition = handle.m_vPosition;
    }
}

// Redraws the viewports of the tool's window, when it has one.
void RedrawWindow(QTE_Document* document)
{
    if (document && document->m_pWindow)
        document->m_pWindow->RequestRedraw();
}
} // namespace

QTE_VertexTool::QTE_VertexTool() = default;

QTE_VertexTool::~QTE_VertexTool() = default;

bool QTE_VertexTool::OnMouseDown(int button, bool /*doubleClick*/)
{
    QTE_Viewport* viewport = m_pViewport;
    // The range check runs before the flag array is indexed; with no viewport the press is not
    // taken.
    if (button < 0 || button >= BUTTON_COUNT || !viewport)
        return false;
    // Every button in range is marked held, middle included; OnMouseUp clears it.
    m_bButtonHeld[button] = true;
    if (button == BUTTON_MIDDLE && viewport->Is2DView())
    {
        viewport->CaptureMouse();
        return true;
    }
    if (button != BUTTON_LEFT)
        return false;
    // A drag moves from where it was pressed: the cursor may have moved since the last frame.
    m_pLastCursorView = nullptr;
    // The first pick finds objects; PickAtCursor then follows it with the record pick.
    QTE_QueuePickAtCursor(viewport, [this, viewport](QTE_SelectableObject* picked, int)
                          { PickAtCursor(viewport, picked); });
    return true;
}

void QTE_VertexTool::PickAtCursor(QTE_Viewport* viewport, QTE_SelectableObject* picked)
{
    QTE_Document* document = QTE_ViewportDocument(viewport);
    // A gizmo handle under the cursor keeps the press for the handle, and no record pick is
    // queued.
    if (!document || (picked && picked->Classify() == SO_GIZMO_HANDLE))
        return;
    float x, y;
    viewport->CursorClientPos(x, y);
    // The record pick runs at the cursor's client position, truncated to whole pixels. DrawPickIds
    // draws the ids and OnPickResult reads the one found.
    document->QueueCustomPick(
        viewport, static_cast<int>(x), static_cast<int>(y), [this, document] { DrawPickIds(document); },
        [this, viewport](uint32_t id) { OnPickResult(viewport, id); });
    document->SetViewportsRedraw(2);
}

void QTE_VertexTool::DrawPickIds(QTE_Document* document)
{
    glPointSize(PICK_POINT_SIZE);
    // Depth testing lets the nearest point win where points overlap.
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_POINTS);
    // Numbering starts at 1 and runs over the selected brushes in selection order: a brush's
    // vertices, one skipped step, then its edges. A brush with 8 vertices and 12 edges gets
    // vertices 1 to 113 and edges 145 to 321, and the next brush starts at 337.
    uint32_t id = 1;
    ForEachSelectedBrush(document,
                         [&id](QTE_BrushObject& brush)
                         {
                             for (const qte_brush_handle_s& vertex : brush.m_VertexHandles)
                             {
                                 PickPoint(id, vertex.m_vPosition);
                                 id += PICK_ID_STEP;
                             }
                             id += PICK_ID_STEP;
                             for (const qte_brush_handle_s& edge : brush.m_EdgeHandles)
                             {
                                 PickPoint(id, edge.m_vPosition);
                                 id += PICK_ID_STEP;
                             }
                         });
    glEnd();
}

void QTE_VertexTool::OnPickResult(QTE_Viewport* viewport, uint32_t id)
{
    QTE_Document* document = QTE_ViewportDocument(viewport);
    if (!document)
        return;
    document->SetViewportsRedraw(1);
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    if (!m_bButtonHeld[BUTTON_LEFT])
    {
        // Released before the pick ran: the click is over.
        box->Hide();
        // OnMouseUp finishes the click as a release would, ending the capture, the box drag and
        // the held flag.
        OnMouseUp(BUTTON_LEFT);
        return;
    }
    // Id 0 means no record lies under the cursor: the corner selection is cleared and a box
    // starts, which Enter can then use through SelectInGizmoBox.
    if (id == 0)
    {
        ClearVertexSelection();
        box->BeginCreate(viewport);
        return;
    }

    // The same numbering as DrawPickIds.
    qte_brush_handle_s* matched = nullptr;
    uint32_t next = 1;
    ForEachSelectedBrush(document,
                         [&](QTE_BrushObject& brush)
                         {
                             // The walk does not stop at a match, so every record is counted just
                             // as it was drawn. The extra step after the vertices matches the gap
                             // in DrawPickIds.
                             for (auto* handles : {&brush.m_VertexHandles, &brush.m_EdgeHandles})
                             {
                                 for (qte_brush_handle_s& handle : *handles)
                                 {
                                     if (next == id)
                                         matched = &handle;
                                     next += PICK_ID_STEP;
                                 }
                                 if (handles == &brush.m_VertexHandles)
                                     next += PICK_ID_STEP;
                             }
                         });
    // An id that matches no record does nothing.
    if (!matched)
        return;
    const bool wasSelected = matched->m_bSelected;
    box->Hide();
    // Pressing a selected record keeps the others, so that a group is dragged together.
    if (!wasSelected && !(viewport->m_pWindow && viewport->m_pWindow->IsKeyDown(VK_CONTROL)))
        ClearVertexSelection();
    // The hit record ends up selected whether or not it was before; only a click on empty space
    // clears it.
    matched->m_bSelected = true;
}

void QTE_VertexTool::RenderScene(QTE_Document& document)
{
    if (!document.m_pWindow)
        return;
    // Corners move only in the view under the cursor, and only in a 2D one. Anywhere else the last
    // view is forgotten, so coming back to a 2D view starts without a jump.
    auto* view = dynamic_cast<QTE_Viewport*>(document.m_pWindow->ViewportUnderCursor());
    if (!view || !view->Is2DView())
    {
        m_pLastCursorView = nullptr;
        return;
    }
    Vector point;
    view->GetCursorWorldPosWithDepth(point);
    // Snapping makes every move a whole grid step: from (32,0) to (48,0) the delta is (16,0).
    view->SnapToGrid(point);
    // Points of two views are in different coordinates: entering a view starts from where the cursor
    // is, with no move.
    const QTE_DocumentViewport* lastView = m_pLastCursorView;
    const Vector delta = lastView == view ? point - m_vLastCursor : Vector();
    m_vLastCursor = point;
    m_pLastCursorView = view;

    // Corners move only while the left button is held and the snapped point has changed.
    if (m_bButtonHeld[BUTTON_LEFT] && delta != Vector())
    {
        Vector move;
        // delta.x and delta.y go to the view's axes m_iAxisX and m_iAxisY, and the third component
        // of move stays 0.
        move[view->m_iAxisX] = delta.x;
        move[view->m_iAxisY] = delta.y;
        MoveSelectedHandles(&document, move);
    }
    // Edge records are put back on their corners' midpoints every frame, whether or not anything
    // moved.
    UpdateEdgeMidpoints();
}

void QTE_VertexTool::MoveSelectedHandles(QTE_Document* document, const Vector& move)
{
    // Brushes are captured before their first change, so the history and Esc both see their state
    // from before the move.
    HoldSelectedBrushes(document);
    std::vector<bool> moved;
    ForEachSelectedBrush(document,
                         [&](QTE_BrushObject& brush)
                         {
                             // A corner that is selected and also the end of a selected edge, or
                             // shared by two, moves once.
                             moved.assign(brush.m_VertexHandles.count, false);
                             // moved starts as the selected vertices and gains both ends of each
                             // selected edge. A selected vertex 1 together with a selected edge
                             // 1-2 moves vertices 1 and 2 once each.
                             for (uint32_t i = 0; i < brush.m_VertexHandles.count; ++i)
                                 moved[i] = brush.m_VertexHandles[i].m_bSelected;
                             for (const qte_brush_handle_s& edge : brush.m_EdgeHandles)
                             {
                                 if (!edge.m_bSelected)
                                     continue;
                                 moved[edge.m_iFirstVertex] = true;
                                 moved[edge.m_iSecondVertex] = true;
                             }
                             bool any = false;
                             for (uint32_t i = 0; i < brush.m_VertexHandles.count; ++i)
                             {
                                 if (!moved[i])
                                     continue;
                                 brush.m_VertexHandles[i].m_vPosition += move;
                                 any = true;
                             }
                             // Only a brush with a moved corner rebuilds from its records.
                             if (any)
                                 brush.ApplyVertexHandles();
                         });
    // The move is drawn by the view under the cursor; the other views show the brush too.
    RedrawWindow(document);
}

bool QTE_VertexTool::OnMouseUp(int button)
{
    QTE_Viewport* viewport = m_pViewport;
    // Capture and the box drag end for any button, but only an index in range clears its held
    // flag; the answer is always false.
    if (viewport)
        viewport->m_bCursorCaptured = false;
    QTE_Document* document = QTE_ViewportDocument(viewport);
    if (document)
    {
        document->m_pBoxGizmo->EndDrag(viewport);
        RedrawWindow(document);
    }
    if (button >= 0 && button < BUTTON_COUNT)
        m_bButtonHeld[button] = false;
    return false;
}

bool QTE_VertexTool::OnKeyDown(int virtualKey)
{
    // The document is the active one, while the window comes from the tool's viewport; with no
    // viewport the tool button is not switched.
    QTE_Document* document = QTE_GetActiveDocument();
    TQteDocumentWindow* window = m_pViewport ? m_pViewport->m_pWindow : nullptr;
    switch (virtualKey)
    {
    case KEY_ENTER:
        // Enter with a visible box only selects the corners in it and keeps the tool. Otherwise it
        // commits and hands the window to the select tool.
        if (document && document->m_pBoxGizmo->IsVisible())
        {
            SelectInGizmoBox();
            break;
        }
        Commit();
        if (window)
            QTE_GetDocumentWindowHost().SelectToolButtonClick(*window);
        break;
    case KEY_ESCAPE:
        // Esc puts the corners back and leaves the tool.
        Cancel();
        if (window)
            QTE_GetDocumentWindowHost().SelectToolButtonClick(*window);
        break;
    case KEY_E:
        ScaleSelection();
        break;
    default:
        // Other keys are not taken and cause no redraw.
        return false;
    }
    RedrawWindow(document);
    return true;
}

void QTE_VertexTool::SelectInGizmoBox()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    BBox bounds{3, box->m_vMins, box->m_vMaxs};
    // The depth axis comes from the tool's viewport and is widened to reach through the map, so a
    // rectangle drawn in a 2D view takes every corner in front of and behind it.
    const int depth = QTE_GetViewAxes(m_pViewport).depth;
    bounds.mins[depth] = BOX_DEPTH_MIN;
    bounds.maxs[depth] = BOX_DEPTH_MAX;
    ForEachSelectedBrush(document,
                         [&bounds](QTE_BrushObject& brush)
                         {
                             // Each vertex's flag is replaced, so corners outside the box are
                             // deselected; edge records keep their flags.
                             for (qte_brush_handle_s& vertex : brush.m_VertexHandles)
                                 vertex.m_bSelected = QTE_PointInBoxInclusive(bounds, vertex.m_vPosition);
                         });
    box->Hide();
    RedrawWindow(document);
}

void QTE_VertexTool::Commit()
{
    // Brushes selected since the last capture are held first, so their state before the commit is
    // kept as well.
    HoldSelectedBrushes(QTE_GetActiveDocument());
    ForEachSelectedBrush(QTE_GetActiveDocument(), [](QTE_BrushObject& brush) { brush.ApplyVertexHandles(); });
    // Settling comes after the records are applied and before recording, so a refused brush is
    // already restored when RecordCornerEdits compares it with its capture.
    SettleBrushes();
    ClearVertexSelection();
    RecordCornerEdits(QTE_GetActiveDocument());
    // The tool may stay chosen: what it changes next is the next step.
    BeginCornerEdits(QTE_GetActiveDocument());
}

void QTE_VertexTool::SettleBrushes()
{
    QTE_Document* document = QTE_GetActiveDocument();
    std::vector<int32_t> refused;
    ForEachSelectedBrush(document,
                         [&refused](QTE_BrushObject& brush)
                         {
                             // A brush that answers NoVolume is noted by id, and its earlier state
                             // is restored after the walk.
                             if (brush.SettleMovedCorners() == QTE_BrushObject::Settled::NoVolume)
                                 refused.push_back(brush.m_iObjectId);
                         });
    const auto held = HeldEdits(document);
    if (held == m_CornerEdits.end())
        return;
    // Corners that span no solid are refused: the brush takes back the faces it had when the tool took it.
    // Not while the selection is walked: the faces the face window lists in it follow the brush's.
    for (const std::unique_ptr<QTE_BrushTransformAction>& action : held->brushes)
    {
        if (std::find(refused.begin(), refused.end(), action->m_iObjectId) == refused.end())
            continue;
        // The action is given the document before Undo runs on it.
        action->m_pDocument = document;
        action->Undo();
    }
}

void QTE_VertexTool::Cancel()
{
    // Holding first saves the current positions of brushes not yet held, so for those brushes Esc
    // changes nothing.
    HoldSelectedBrushes(QTE_GetActiveDocument());
    ForEachSelectedBrush(QTE_GetActiveDocument(),
                         [](QTE_BrushObject& brush)
                         {
                             // Edges and vertices both return to the positions saved when the
                             // brush was first held.
                             for (auto* handles : {&brush.m_EdgeHandles, &brush.m_VertexHandles})
                             {
                                 for (qte_brush_handle_s& handle : *handles)
                                     handle.m_vPosition = handle.m_vSavedPosition;
                             }
                             brush.ApplyVertexHandles();
                         });
}

// The pivot is the centroid of the selected vertices across all selected brushes. Vertices (0,0,0)
// and (64,0,0) give (32,0,0), and a factor of 2 then puts them at (-32,0,0) and (96,0,0).
void QTE_VertexTool::ScaleSelection()
{
    QTE_Document* document = QTE_GetActiveDocument();
    Vector sum;
    int count = 0;
    ForEachSelectedBrush(document,
                         [&](QTE_BrushObject& brush)
                         {
                             for (const qte_brush_handle_s& vertex : brush.m_VertexHandles)
                             {
                                 if (!vertex.m_bSelected)
                                     continue;
                                 sum += vertex.m_vPosition;
                                 ++count;
                             }
                         });
    // With fewer than two selected vertices, only a console line is printed and nothing changes.
    if (count < 2)
    {
        QTE_Printf("Масштабирование доступно только для вершин, выберите хотябы две");
        return;
    }
    const Vector centroid = sum * (1.0f / static_cast<float>(count));
    ForEachSelectedBrush(document,
                         [&centroid](QTE_BrushObject& brush)
                         {
                             for (qte_brush_handle_s& vertex : brush.m_VertexHandles)
                             {
                                 // Every vertex first gets factor 1 and the shared pivot, so
                                 // unselected ones keep their place: pivot + (p - pivot) * 1 is p.
                                 vertex.m_fScaleFactor = 1.0f;
                                 vertex.m_vScalePivot = centroid;
                             }
                         });

    // The factor comes from the scale form. The brushes are held after the form returns and before
    // any corner moves.
    const float factor = QTE_GetEditorWindowServices()->RunScaleForm();
    HoldSelectedBrushes(document);
    ForEachSelectedBrush(document,
                         [factor](QTE_BrushObject& brush)
                         {
                             for (qte_brush_handle_s& vertex : brush.m_VertexHandles)
                             {
                                 if (vertex.m_bSelected)
                                     vertex.m_fScaleFactor = factor;
                                 vertex.m_vPosition =
                                     vertex.m_vScalePivot +
                                     (vertex.m_vPosition - vertex.m_vScalePivot) * vertex.m_fScaleFactor;
                             }
                             brush.ApplyVertexHandles();
                         });
    // Edges follow their corners after the scale.
    UpdateEdgeMidpoints();
}

void QTE_VertexTool::ClearVertexSelection()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    document->HideTransformHandles();
    // Brushes that left the selection too: one selected again must not bring back records nobody sees.
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        auto* brush = static_cast<QTE_BrushObject*>(object);
        for (auto* handles : {&brush->m_VertexHandles, &brush->m_EdgeHandles})
        {
            for (qte_brush_handle_s& handle : *handles)
                handle.m_bSelected = false;
        }
    }
}

void QTE_VertexTool::UpdateEdgeMidpoints()
{
    ForEachSelectedBrush(QTE_GetActiveDocument(),
                         [](QTE_BrushObject& brush)
                         {
                             for (qte_brush_handle_s& edge : brush.m_EdgeHandles)
                             {
                                 // Each edge record sits halfway between its two vertices: ends
                                 // (0,0,0) and (64,0,0) put it at (32,0,0).
                                 edge.m_vPosition =
                                     (brush.m_VertexHandles[edge.m_iFirstVertex].m_vPosition +
                                      brush.m_VertexHandles[edge.m_iSecondVertex].m_vPosition) *
                                     0.5f;
                             }
                         });
}

void QTE_VertexTool::OnActivate()
{
    QTE_Document* document = QTE_GetActiveDocument();
    RedrawWindow(document);
    // Capturing starts on activation, with the selection as it is at that moment.
    BeginCornerEdits(document);
}

void QTE_VertexTool::OnDeactivate()
{
    // Leaving the tool another way than by Enter keeps the corners too.
    HoldSelectedBrushes(QTE_GetActiveDocument());
    // This follows the same order as Commit, but without applying the records again.
    SettleBrushes();
    ClearVertexSelection();
    RecordCornerEdits(QTE_GetActiveDocument());
}

void QTE_VertexTool::BeginCornerEdits(QTE_Document* document)
{
    // There is one entry per document. An existing entry is emptied, which drops its captures
    // unrecorded, and then the current selection is held anew.
    if (!document)
        return;
    auto held = HeldEdits(document);
    if (held == m_CornerEdits.end())
        held = m_CornerEdits.insert(m_CornerEdits.end(), CornerEdits{document, {}, {}});
    held->brushes.clear();
    held->ids.clear();
    HoldSelectedBrushes(document);
    // Set once: the history may be running it.
    if (document->m_pHistory->m_OpenEdit)
        return;
    // The history calls this with true to record what is held while keeping the entry, and with
    // false to begin holding again.
    document->m_pHistory->m_OpenEdit = [this, document](bool before)
    {
        if (before)
            RecordCornerEdits(document, true);
        else
            BeginCornerEdits(document);
    };
}

void QTE_VertexTool::HoldSelectedBrushes(QTE_Document* document)
{
    const auto held = HeldEdits(document);
    // Without an entry for the document nothing is held, for example before OnActivate has begun
    // one.
    if (held == m_CornerEdits.end())
        return;
    ForEachSelectedBrush(document,
                         [held](QTE_BrushObject& brush)
                         {
                             // The id set captures each brush once per edit: a brush already held
                             // keeps its first capture and its Esc positions.
                             if (!held->ids.insert(brush.m_iObjectId).second)
                                 return;
                             KeepPositionsForEsc(brush);
                             auto action = std::make_unique<QTE_BrushTransformAction>();
                             action->CaptureBefore(&brush);
                             held->brushes.push_back(std::move(action));
                         });
}

std::vector<QTE_VertexTool::CornerEdits>::iterator QTE_VertexTool::HeldEdits(const QTE_Document* document)
{
    // A null document never matches an entry.
    return std::find_if(m_CornerEdits.begin(), m_CornerEdits.end(),
                        [document](const CornerEdits& edits)
                        { return document && edits.document == document; });
}

void QTE_VertexTool::RecordCornerEdits(QTE_Document* document, bool keepOpen)
{
    const auto held = HeldEdits(document);
    if (held == m_CornerEdits.end())
        return;
    // The captures are moved out and the entry emptied before anything is pushed.
    std::vector<std::unique_ptr<QTE_BrushTransformAction>> brushes = std::move(held->brushes);
    held->brushes.clear();
    held->ids.clear();
    QTE_HistoryTracker* history = document->m_pHistory;
    // Not while the history runs the call: it ends once the call returns.
    if (!keepOpen)
    {
        // Erasing the entry and clearing m_OpenEdit ends the edit for this document; with keepOpen
        // both stay.
        m_CornerEdits.erase(held);
        history->m_OpenEdit = nullptr;
    }
    bool grouped = false;
    for (std::unique_ptr<QTE_BrushTransformAction>& action : brushes)
    {
        // An undo while the tool was chosen may have taken the brush away.
        QTE_SelectableObject* object = document->FindObjectById(action->m_iObjectId);
        if (!object || object->Classify() != SO_BRUSH)
            continue;
        action->CaptureAfter(static_cast<QTE_BrushObject*>(object));
        // A brush whose capture shows no change is dropped.
        if (!action->ChangesMap())
            continue;
        // The group opens at the first changed brush, so an edit that changed nothing adds nothing
        // to the history; otherwise every changed brush is pushed between BeginGroup and EndGroup.
        if (!grouped)
            history->BeginGroup();
        grouped = true;
        history->PushAction(action.release());
    }
    if (grouped)
        history->EndGroup();
}

void QTE_VertexTool::ReleaseWindow(const TQteDocumentWindow& window)
{
    // Button flags are cleared only when the tool's viewport is one of this window's.
    if (window.IndexOfViewport(m_pViewport) >= 0)
        std::fill(std::begin(m_bButtonHeld), std::end(m_bButtonHeld), false);
    // The last cursor view is forgotten when it belongs to this window.
    if (window.IndexOfViewport(m_pLastCursorView) >= 0)
        m_pLastCursorView = nullptr;
    // The map goes with its window: what the tool held of it is dropped unrecorded.
    if (QTE_Document* document = window.m_pDocument.get())
    {
        std::erase_if(m_CornerEdits,
                      [document](const CornerEdits& edits) { return edits.document == document; });
        // The history's hook is cleared together with the entries.
        document->m_pHistory->m_OpenEdit = nullptr;
    }
    QTE_Tool::ReleaseWindow(window);
}
