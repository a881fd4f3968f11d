#pragma once

#include "core/common/Vector.h"
#include "document/SelectableObject.h"

#include <memory>

class QTE_3DGizmo;

// How the 3D gizmo draws, picks and drags in one mode of the box gizmo. The base draws nothing and has
// no parts: the box's third mode shows no manipulator.
class QTE_3DGizmoRender
{
public:
    explicit QTE_3DGizmoRender(QTE_3DGizmo* owner) : m_pOwner(owner) {}
    virtual ~QTE_3DGizmoRender() = default;
    QTE_3DGizmoRender(const QTE_3DGizmoRender&) = delete;
    QTE_3DGizmoRender& operator=(const QTE_3DGizmoRender&) = delete;

    virtual void Draw() {}
    // The shape the object pick sees, in the current colour.
    virtual void DrawPick() {}
    // Part i alone in the current colour, for the part pick.
    virtual void DrawPart(int /*part*/) {}
    virtual int PartCount() { return 0; }
    // The press that makes a part active, before its first step.
    virtual void BeginDrag() {}
    // One step of the drag of the owner's active part: by the captured mouse motion, or to the cursor
    // when the render follows it.
    virtual void Apply(const Vector& /*delta*/) {}
    // The drag follows the cursor itself, which stays shown and free: the press does not capture the
    // mouse.
    virtual bool FollowsCursor() const { return false; }

protected:
    // Not owned.
    QTE_3DGizmo* m_pOwner;
};

// The manipulator of the selection in the 3D views, at the centre of the document's box gizmo: arrows
// that move and resize in the box's resize mode, rings that rotate in its rotate mode. One per document,
// in its object list; the select tool drags it with the cursor (arrows) or the captured mouse (rings).
class QTE_3DGizmo : public QTE_SelectableObject
{
public:
    // The part being dragged; -1 while none is.
    int m_iActivePart = -1;
    // One per mode of the box gizmo: resize, rotate, and the bare one.
    std::unique_ptr<QTE_3DGizmoRender> m_pRenders[3];

    QTE_3DGizmo();
    ~QTE_3DGizmo() override;

    // The press: the part under the pick point becomes active, the viewport captures the mouse unless
    // the part follows the cursor, and every selected object begins its transform record. Reached
    // through the pick pass.
    void OnSelect(QTE_DocumentViewport* viewport) override;
    // The render of the box's mode; nothing in a 2D view or while the box is hidden.
    void DrawTextured() override;
    void DrawShape() override;
    void DrawPart(int i) override;
    int PartCount() override;
    int Classify() override { return SO_GIZMO_HANDLE; }
    int Role() override { return RO_EDITOR_OBJECT; }

    // A frame's step of the active part (with the captured motion of the frame); the map counts as
    // modified then. Nothing while no part is active.
    void Drag(const Vector& delta);
    // The button release: the selection's transform records become one history step; no part is active
    // afterwards.
    void EndDrag();

    // The box gizmo's centre.
    Vector Centre() const;
    // The camera position of the viewport being drawn.
    Vector CameraPosition() const;

private:
    // The render of the box's current mode.
    QTE_3DGizmoRender* CurrentRender() const;
    // The current render when the gizmo shows: a 3D view and the box visible; null otherwise.
    QTE_3DGizmoRender* ShownRender() const;
};
