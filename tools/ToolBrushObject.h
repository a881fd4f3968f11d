#pragma once

#include "views/Tool.h"

class QTE_SelectableObject;

// The brush tool: draws out the box in which the object chosen in the main window is created.
class QTE_ToolBrushObject : public QTE_Tool
{
public:
    static constexpr int ID = 4;

    QTE_ToolBrushObject() : QTE_Tool("DocCommands.Tools.BrushObject") {}
    int GetID() override { return ID; }
    // Left: a pick for OnPickResult. Middle in a 2D view: the view pans with the captured mouse.
    // Right: the create menu at the cursor (false).
    bool OnMouseDown(int button, bool doubleClick) override;
    // Ends the box's drag; with automatic creation the box just drawn is filled at once. False.
    bool OnMouseUp(int button) override;
    // Enter creates the object in the box, Esc hides the box; true when one of them fired.
    bool OnKeyDown(int virtualKey) override;
    bool OnKeyUp(int virtualKey) override;
    // The captured mouse pans in world units, then the new box follows the cursor; true in every view.
    bool OnMouseMove(const Vector& delta) override;
    // A pressed brush starts a new box just as empty space does: its own selection would grow the
    // box over it.
    bool CanPick(int kind) override;
    // The box is the new object's: a selection shows in its objects' selected look alone.
    bool BoxesTheSelection() const override { return false; }

    // The left-button pick's result in the viewport it was queued for: nothing or a brush starts a new
    // box there; any other object does nothing.
    void OnPickResult(QTE_Viewport* viewport, QTE_SelectableObject* picked);
};
