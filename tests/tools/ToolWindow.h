#pragma once

#include "document/ObjectProvider.h"
#include "tests/support/HotkeyKeyboard.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/views_panel/ViewWindow.h"

#include <cstdint>
#include <string>

class QTE_BoxGizmo;
class QTE_BrushObject;
class QTE_Document;
class QTE_Tool;

// The document window with a tool active and input as the window hands it on: grid 16, no grid lines,
// brushes picked on their outlines, the default hotkeys, message boxes recorded and the primitives' cube
// chosen in the object lists. The 2D views show zoom 1 with x = 0 (XY, XZ) or y = 0 (YZ) on their centre
// column and y = 0 (XY) or z = 32 (XZ, YZ) on their centre row, so that a box drawn in the XY view spans
// z 16..32.
class ToolWindowTest : public ViewWindowTest
{
protected:
    static constexpr int VIEW_3D = 0;
    static constexpr int VIEW_XY = 1;
    static constexpr int VIEW_XZ = 2;
    static constexpr int VIEW_YZ = 3;

    ToolWindowTest();
    ~ToolWindowTest() override;

    // The pixel of a world point in a 2D view.
    QPoint Pixel(int view, const Vector& world);
    // The cursor over the world point in a 2D view.
    void MoveTo(int view, const Vector& world);
    // The cursor over the view at that offset from its panel's centre.
    void MoveFromCentre(int view, int dx, int dy);
    // A button message (0 left, 1 middle, 2 right) as the window passes it: the tool is told the
    // viewport under the cursor first. The release first ends a handle drag and every view's capture.
    bool Press(int button);
    bool Release(int button);
    // A key press as the window passes it, the key down in the key-state table meanwhile.
    bool Key(uint8_t virtualKey);
    // A click in a 2D view: press, the view's frame (which runs the pick), release.
    void Click(int view, const Vector& world, int button = 0);
    // Press over from, a frame, the cursor to to, a frame, release.
    void Drag(int view, const Vector& from, const Vector& to);

    // A box brush added to the map with the box gizmo left hidden.
    QTE_BrushObject* AddBrush(const Vector& mins, const Vector& maxs);
    size_t UndoCount() const;
    // The name of the newest undo record; empty when there is none.
    std::string LastUndoName() const;

    HotkeyTreeScope hotkeys;
    RecordedPrompts prompts;
    QTE_ObjectPanel panel;
    QTE_Document& document;
    QTE_BoxGizmo& box;
    QTE_Tool* tool = nullptr;
};
