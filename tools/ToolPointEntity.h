#pragma once

#include "core/common/Vector.h"
#include "views/Tool.h"

class QTE_ObjectClassDescriptor;
class QTE_SelectableObject;

// The point-entity tool: keeps a placement point, set by a click on a face in the 3D view (the class
// box lifted off the face) or dragged in a 2D view, shows the class box and guide lines there, and
// places an entity of the chosen class on Enter. A click on a point entity selects it instead.
class QTE_ToolPointEntity : public QTE_Tool
{
public:
    static constexpr int ID = 7;

    QTE_ToolPointEntity() : QTE_Tool("DocCommands.Tools.PointEntity") {}
    int GetID() override { return ID; }
    // Middle in a 2D view: the view pans with the captured mouse. Right: the view's context menu
    // (false). Any other press: a pick for OnPickResult.
    bool OnMouseDown(int button, bool doubleClick) override;
    // Ends dragging the point; false.
    bool OnMouseUp(int button) override;
    // Enter creates an entity at the point; always true, so no key reaches the texture history. The main
    // window's shortcuts never come here: the document window passes them on to the main window first.
    bool OnKeyDown(int virtualKey) override;
    bool OnKeyUp(int virtualKey) override;
    // As the select tool: 2D pans, 3D hands the motion to the 3D gizmo while the box shows.
    bool OnMouseMove(const Vector& delta) override;
    // The window's object lists show the point-entity classes, the first chosen.
    void OnActivate() override;
    // The window's object lists show the primitives again.
    void OnDeactivate() override;
    // Brushes are never picked: a click on one places the point on its face.
    bool CanPick(int kind) override;
    // The class box and the guide lines at the point, in every view.
    void RenderScene(QTE_Document& document) override;
    // A drag of the point in the window's views ends.
    void ReleaseWindow(const TQteDocumentWindow& window) override;
    // The point's two coordinates beside the box, in the 2D views.
    void RenderOverlay() override;

    // The pick's result in the viewport it was queued for: a point entity is selected; nothing in a 2D
    // view starts dragging the point; otherwise the point goes onto the face the cursor ray meets.
    void OnPickResult(QTE_Viewport* viewport, QTE_SelectableObject* picked);
    // The class the object lists chose, cut to 255 bytes; the descriptor is null when the classes lack
    // it.
    void SetEntityClass(const char* name, QTE_ObjectClassDescriptor* objectClass) override;
    // An entity of the chosen class at the placement point of the active document, one history step;
    // the window's views redraw. Nothing, with a console line, while no class is chosen.
    void CreateEntity() override;

    const char* ClassName() const { return m_szClassName; }
    const Vector& PlacementPoint() const { return m_vPlacement; }
    bool IsPlacing2D() const { return m_bPlacing2D; }

private:
    // The chosen class's box; (-16, -16, -16)..(16, 16, 16) without a class.
    void ClassBox(Vector& mins, Vector& maxs) const;
    void FollowCursor2D();

    bool m_bPlacing2D = false;
    char m_szClassName[256] = {};
    Vector m_vPlacement;
    QTE_ObjectClassDescriptor* m_pClass = nullptr;
};
