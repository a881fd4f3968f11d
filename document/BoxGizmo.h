#pragma once

#include "core/common/Vector.h"

class QTE_Document;
class QTE_DocumentViewport;
class QTE_SelectableObject;

// The document's selection and creation box, one per document. Tools and editing commands read and
// write its box directly.
class QTE_BoxGizmo
{
public:
    Vector m_vMins;
    Vector m_vMaxs;
    bool m_bVisible = false;
    // A handle is being dragged.
    bool m_bHandleDrag = false;
    // A new box is being drawn out.
    bool m_bCreating = false;
    // Not owned.
    QTE_Document* m_pDocument;

    explicit QTE_BoxGizmo(QTE_Document* document) : m_pDocument(document) {}
    virtual ~QTE_BoxGizmo() = default;

    // Shows or hides the box with the document's click-detection frame; no redraw, no selection change.
    void Show();
    void Hide();
    bool IsVisible() const { return m_bVisible; }
    // Applies the cursor to the handle being dragged; called at the start of every frame.
    virtual void Drag() {}
    // The box, when visible, with texturing off.
    virtual void Draw();
    // Places the handles of the current mode for the viewport.
    virtual void RelocateHandles(QTE_DocumentViewport*) {}
    // The box becomes the union of the selected objects' boxes.
    void FitToSelection();
    // Grows the box to hold the object's box; an entity is also told it was selected.
    void ExtendToObject(QTE_SelectableObject* object);
    // While a new box is drawn out: maxs takes the cursor's grid-snapped point on the 2D viewport's two
    // screen axes; its depth is kept.
    void UpdateCreate(QTE_DocumentViewport* viewport);
    // Ends a handle drag: the drag state is cleared and every selected object's transform is recorded
    // as one history step.
    virtual void EndHandleDrag();
};
