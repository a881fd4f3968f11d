#pragma once

#include "views/Tool.h"

class QTE_Document;
class QTE_SelectableObject;

// The select tool: picks and toggles objects in the selection, draws a selection rectangle on empty
// space in the 2D views, hands the 3D views' motion to the 3D gizmo while the box shows, looks around
// with the captured mouse and, while the face texture window is open, picks single faces.
class QTE_ToolSelect : public QTE_Tool
{
public:
    static constexpr int ID = 1;

    QTE_ToolSelect() : QTE_Tool("DocCommands.Tools.Select") {}
    int GetID() override { return ID; }
    // Middle, or left with the left Shift down: mouse look (fly, turn). Right: a face pick for the
    // seamless copy while the face texture window is open, else the view's context menu (false).
    // Left: a pick for OnPickObject.
    bool OnMouseDown(int button, bool doubleClick) override;
    // Ends the drags; with automatic selection a rectangle drawn over nothing selected selects what
    // it holds.
    bool OnMouseUp(int button) override;
    // Space clones the selection, Enter selects what the box holds, Esc drops the box and the
    // selection; true when one of them fired.
    bool OnKeyDown(int virtualKey) override;
    bool OnKeyUp(int virtualKey) override;
    // 2D: the default pan. 3D: the 3D gizmo takes the motion while the box shows, else the camera.
    bool OnMouseMove(const Vector& delta) override;

    // The left-button pick's result in the viewport it was queued for: the picked object, or a face of
    // a picked brush while the face texture window is open, is toggled in the selection; nothing
    // picked starts a selection rectangle (2D) or mouse look (3D).
    void OnPickObject(QTE_Viewport* viewport, QTE_SelectableObject* picked);
    // The right-button pick's result while the face texture window is open: the face under the cursor
    // takes the current texture face's alignment.
    void OnPickFace(QTE_Viewport* viewport, QTE_SelectableObject* picked);
    // Clears the object's selected flag and takes it out of the selection list, keeping the order of
    // the rest.
    static void RemoveFromSelection(QTE_Document* document, QTE_SelectableObject* object);
};
