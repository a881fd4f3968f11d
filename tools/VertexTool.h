#pragma once

#include "core/common/Vector.h"
#include "views/Tool.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class QTE_BrushTransformAction;
class QTE_Document;
class QTE_DocumentViewport;
class QTE_SelectableObject;

// The vertex tool: picks the vertices and edge midpoints of the selected brushes by a colour-id pick,
// selects them by click or box, drags them in grid steps in the 2D views and scales them about their
// centroid. Enter keeps the result, Esc puts back the corners held when it was activated. What the
// tool changed from its activation until the result is kept is one history step.
class QTE_VertexTool : public QTE_Tool
{
public:
    static constexpr int ID = 5;

    int GetID() override { return ID; }
    // Left: an object pick for PickAtCursor. Middle in a 2D view: the view pans with the captured
    // mouse. Middle in 3D and right: false.
    bool OnMouseDown(int button, bool doubleClick) override;
    // Ends the capture and the box's drag; false.
    bool OnMouseUp(int button) override;
    // Enter selects in the box, or keeps the edits and returns to the select tool; Esc puts the corners
    // back and returns to the select tool; E scales the selected vertices. True for these.
    bool OnKeyDown(int virtualKey) override;
    bool OnKeyUp(int /*virtualKey*/) override { return false; }
    // The vertex selection is dropped and the handles hidden; the corners stay where they are.
    void OnDeactivate() override;
    // The selected brushes hold their corners for Esc. The handles show on the selected brushes while
    // the tool is chosen, whatever changes the selection.
    void OnActivate() override;
    // While the left button is held over a 2D view of the document, its selected vertices and edges
    // follow the cursor in grid steps.
    void RenderScene(QTE_Document& document) override;
    // The selected brushes show their handles; the box serves only to select vertices in it.
    bool BoxesTheSelection() const override { return false; }
    // The buttons held in the window's views and its view under the cursor are forgotten.
    void ReleaseWindow(const TQteDocumentWindow& window) override;

    QTE_VertexTool();
    ~QTE_VertexTool() override;

    // The object pick's result: a box-gizmo handle drags itself; anything else queues the id pick.
    void PickAtCursor(QTE_Viewport* viewport, QTE_SelectableObject* picked);
    // The vertices, then (one id skipped) the edge midpoints of every selected brush as points in
    // their id colours, 16 apart from 1 on, numbered on across the brushes.
    void DrawPickIds(QTE_Document* document);
    // The id pick's result: 0 (nothing) starts a selection box, an id selects its vertex or edge.
    void OnPickResult(QTE_Viewport* viewport, uint32_t id);
    // Selects exactly the vertices inside the box gizmo on the view's two axes, at any depth, bounds
    // included.
    void SelectInGizmoBox();
    void Commit();
    void Cancel();
    // Every selected brush as its corners now span it (QTE_BrushObject::SettleMovedCorners); one whose
    // corners span no solid goes back to the faces it had when the tool took it.
    void SettleBrushes();
    // Scales the selected vertices about their centroid by the factor the scale window gives.
    void ScaleSelection();
    // Every vertex and edge record of the map's brushes unselected.
    void ClearVertexSelection();
    // Every edge's midpoint from its two vertices.
    void UpdateEdgeMidpoints();
    // One step of a drag: the selected vertices and the ends of the selected edges of the selected
    // brushes move by the offset, each corner once; the faces follow.
    void MoveSelectedHandles(QTE_Document* document, const Vector& move);

    // The grid point under the cursor in the last frame, in the view coordinates of the view it was
    // taken in.
    Vector m_vLastCursor;
    // Per button (0 left, 1 middle, 2 right): held since its press.
    bool m_bButtonHeld[3] = {};

private:
    // The faces of a map's selected brushes as the tool found them when it was chosen there.
    struct CornerEdits
    {
        QTE_Document* document = nullptr;
        std::vector<std::unique_ptr<QTE_BrushTransformAction>> brushes;
        // The ids of the brushes held.
        std::unordered_set<int32_t> ids;
    };

    // The selected brushes of the map as they stand, taken in place of what the tool held for it; an
    // undo or redo there records what changed first and then takes them again.
    void BeginCornerEdits(QTE_Document* document);
    // Before the tool changes the selected brushes: the ones it does not hold yet (a paste, an undo or a
    // script selected them after the tool was chosen) are taken as they stand, so that their corners are
    // recorded too and Esc puts them back there.
    void HoldSelectedBrushes(QTE_Document* document);
    // What the tool holds of the map; the end when it holds nothing of it.
    std::vector<CornerEdits>::iterator HeldEdits(const QTE_Document* document);
    // The brushes of the map that changed since BeginCornerEdits, one history step; unless kept open,
    // the map is held no longer.
    void RecordCornerEdits(QTE_Document* document, bool keepOpen = false);

    // One entry per map whose window has the tool chosen; a map's entry goes with its window.
    std::vector<CornerEdits> m_CornerEdits;
    // The 2D view the last cursor point was taken in; null while the cursor is over no 2D view.
    const QTE_DocumentViewport* m_pLastCursorView = nullptr;
};
