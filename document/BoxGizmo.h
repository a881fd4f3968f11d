#pragma once

#include "core/common/Vector.h"

class QTE_Document;
class QTE_DocumentViewport;
class QTE_GizmoHandle;
class QTE_GizmoTracker;
class QTE_SelectableObject;

// The document's selection and creation box, one per document, with its nine handles in the 2D views.
// The document makes, draws and undoes it; tools and editing commands read and write its box directly.
class QTE_BoxGizmo
{
public:
    static constexpr int HANDLE_COUNT = 9;
    // The corner handles of rotate mode are the first four.
    static constexpr int ROTATE_HANDLE_COUNT = 4;

    enum
    {
        MODE_RESIZE = 0,
        MODE_ROTATE = 1,
        // Stored by the main window's gizmo-mode menu; this box lays it out, draws and drags it as
        // MODE_RESIZE.
        MODE_SHEAR = 2
    };

    // Colour schemes: the select tool's selection box and the brush tool's new object.
    enum
    {
        SCHEME_SELECTION = 0,
        SCHEME_NEW_OBJECT = 1
    };

    bool m_bVisible = false;
    // Degrees; a rotation writes only the component on its view's depth axis.
    Vector m_vAngles;
    // The unit direction from the cursor to the centre at the first step of the rotation under way.
    Vector m_vStartDirection;
    int m_iDragSteps = 0;
    // The creation record being filled while a new box is drawn out; owned until it is pushed.
    QTE_GizmoTracker* m_pPendingRecord = nullptr;
    // Some hovered handle chose the panel's cursor during this frame.
    bool m_bCursorShapeSet = false;
    // Owned by the document's object list.
    QTE_GizmoHandle* m_Handles[HANDLE_COUNT] = {};
    QTE_GizmoHandle* m_pActiveHandle = nullptr;
    int m_iMode = MODE_RESIZE;
    // From a handle press or the start of a creation until the drag ends.
    bool m_bDragging = false;
    // A new box is being drawn out.
    bool m_bCreating = false;
    int m_iColorScheme = SCHEME_SELECTION;
    Vector m_vMins;
    Vector m_vMaxs;
    // Not owned.
    QTE_Document* m_pDocument;
    // The viewport in which the active handle was pressed; null while no handle is dragged.
    QTE_DocumentViewport* m_pDragViewport = nullptr;
    // The drag viewport's client pixel the handle was pressed at, and whether the cursor has left it
    // since: the snapped cursor takes the box only after the cursor moved.
    float m_fPressX = 0.0f;
    float m_fPressY = 0.0f;
    bool m_bMovedSincePress = false;

    // An empty, hidden box in resize mode; its nine handles join the document's objects.
    explicit QTE_BoxGizmo(QTE_Document* document);
    // Frees a pending creation record and removes the handles from the document.
    ~QTE_BoxGizmo();
    QTE_BoxGizmo(const QTE_BoxGizmo&) = delete;
    QTE_BoxGizmo& operator=(const QTE_BoxGizmo&) = delete;

    // Shows or hides the box with the document's click-detection frame; no redraw, no selection change.
    void Show();
    void Hide();
    bool IsVisible() const { return m_bVisible; }
    // One resize or rotation step of the handle drag under way; called at the start of every frame.
    void Drag();
    // The box outline, solid when idle, stippled while dragged; every handle hidden first.
    void Draw();
    // Places the handles of the current mode for the viewport: shown in a 2D view, hidden in 3D.
    void RelocateHandles(QTE_DocumentViewport* viewport);
    // The box becomes the union of the selected objects' boxes.
    void FitToSelection();
    // Grows the box to hold the object's box; an entity is also told it was selected.
    void ExtendToObject(QTE_SelectableObject* object);

    // Starts a new box at the cursor, recording the old one for undo.
    void BeginCreate(QTE_DocumentViewport* viewport);
    // While a new box is drawn out: maxs takes the cursor's grid-snapped point on the 2D viewport's two
    // screen axes; its depth is kept.
    void UpdateCreate(QTE_DocumentViewport* viewport);
    // Ends a creation or selection drag: the box refits to the selection, and a new box too thin on
    // the screen axes is hidden; the creation becomes one history step.
    void EndDrag(QTE_DocumentViewport* viewport);
    // Prints the width and height of the box at its top left corner, in the 2D viewport's pixels.
    void DrawExtentLabels(QTE_DocumentViewport* viewport);

    // A handle was pressed at the client pixel: every selected object records its state for undo.
    void BeginHandleDrag(float pressX, float pressY);
    // Ends a handle drag: the drag state is cleared and every selected object's transform is recorded
    // as one history step.
    void EndHandleDrag();
    // Swaps mins and maxs on each axis where mins is above maxs.
    void Normalize();

    // The drag colour of the current scheme (stippled outline), and its idle colour (solid outline).
    Vector DragColor() const;
    Vector IdleColor() const;

private:
    void HideHandles();
    void PlaceResizeHandles(QTE_DocumentViewport* viewport);
    void PlaceRotateHandles(QTE_DocumentViewport* viewport);
    void ResizeStep();
    void RotateStep();
    // The cursor's snapped point on the viewport's screen axes becomes maxs there.
    void TakeCursorAsMaxs(QTE_DocumentViewport* viewport);
};
