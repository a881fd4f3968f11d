#pragma once

#include "core/common/Vector.h"
#include "document/SelectableObject.h"

class QTE_BoxGizmo;

// The editor-only objects every document makes beside the map: what the document lists, ids, hides
// and picks.

// One of the clip tool's two line ends: a point at the centre of its bounds. Selected means dragged:
// it then follows the cursor in the viewport under it.
class QTE_GenericGizmoHandle : public QTE_SelectableObject
{
public:
    void OnSelect(QTE_DocumentViewport* viewport) override;
    // A point of 7 pixels, red while dragged; with RF_ACTIVE_VIEWPORT_ONLY only in the viewport under
    // the cursor.
    void DrawTextured() override;
    void DrawWireframe() override { DrawTextured(); }
    void DrawFlat() override { DrawTextured(); }
    void DrawShape() override;
    int Classify() override { return SO_GIZMO_HANDLE; }
    // The centre goes to the cursor's grid point in the viewport, keeping its own depth along the
    // view's depth axis; the window's viewports redraw.
    void MoveToCursor(QTE_DocumentViewport* viewport);
};

// One of the box gizmo's handles: a corner, an edge middle or the centre. Pressing it starts a resize,
// move or rotation of the selection with the box.
class QTE_GizmoHandle : public QTE_SelectableObject
{
public:
    // Not owned.
    QTE_BoxGizmo* m_pOwner;
    // 0 to 8, the row of the box's layout tables.
    int m_iIndex;
    bool m_bPressed = false;
    // On the two screen axes of the viewport laid out last; the depth component is 0.
    Vector m_vPosition;

    QTE_GizmoHandle(QTE_BoxGizmo* owner, int index) : m_pOwner(owner), m_iIndex(index) {}

    // Starts the drag of this handle in the viewport.
    void OnSelect(QTE_DocumentViewport* viewport) override;
    // A point at the position, red while pressed; in rotate mode a small round sprite. Nothing while
    // the box is dragged.
    void DrawTextured() override;
    // A point of 9 pixels.
    void DrawShape() override;
    int Classify() override { return SO_GIZMO_HANDLE; }
    // Outlines a square of 7 pixels around the handle, green under the cursor, blue elsewhere, and
    // gives the panel the handle's cursor while it is hovered.
    void UpdateHover(QTE_DocumentViewport* viewport);
};

// The frame that catches clicks inside the box gizmo in the 2D views; visible together with the box.
class QTE_GizmoClickDetectionFrame : public QTE_SelectableObject
{
public:
    // Toggles the box between resize and rotate mode; resize mode under the vertex tool.
    void OnSelect(QTE_DocumentViewport* viewport) override;
    // The box as a solid, in 2D views only.
    void DrawShape() override;
};
