#pragma once

#include "document/ObjectProvider.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/views_panel/InputWindow.h"
#include "tests/views_panel/ViewWindow.h"

#include <QEvent>
#include <Qt>
#include <cstdint>
#include <optional>
#include <string>

class QTE_BoxGizmo;
class QTE_BrushObject;
class QTE_Document;
class QTE_Tool;

// A tool that keeps its answer to the last button or key the window passed it, which the window itself
// does not pass on.
template <class Tool> struct AnsweringTool : Tool
{
    explicit AnsweringTool(std::optional<bool>* answer) : m_pAnswer(answer) {}
    bool OnMouseDown(int button, bool doubleClick) override
    {
        return Keep(Tool::OnMouseDown(button, doubleClick));
    }
    bool OnMouseUp(int button) override { return Keep(Tool::OnMouseUp(button)); }
    bool OnKeyDown(int virtualKey) override { return Keep(Tool::OnKeyDown(virtualKey)); }
    bool Keep(bool handled)
    {
        *m_pAnswer = handled;
        return handled;
    }

    std::optional<bool>* m_pAnswer;
};

// The document window shown and active with a tool, input as a user gives it: grid 16, no grid lines,
// brushes picked on their outlines, the default hotkeys, message boxes recorded and the primitives' cube
// chosen in the object lists. The 2D views show zoom 1 with x = 0 (XY, XZ) or y = 0 (YZ) on their centre
// column and y = 0 (XY) or z = 32 (XZ, YZ) on their centre row, so that a box drawn in the XY view spans
// z 16..32.
class ToolWindowTest : public WithHotkeys, public ViewWindowTest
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
    // The cursor moved over the world point in a 2D view.
    void MoveTo(int view, const Vector& world);
    // The cursor moved over the view at that offset from its panel's centre.
    void MoveFromCentre(int view, int dx, int dy);
    // A button (0 left, 1 middle, 2 right) pressed or released over the panel under the cursor; the
    // tool's answer.
    bool Press(int button);
    bool Release(int button);
    // A key pressed and released over the panel under the cursor; the tool's answer to the press.
    bool Key(uint8_t virtualKey);
    // A key held down or let go, as Ctrl around a click.
    void Hold(Qt::Key key);
    void LetGo(Qt::Key key);
    // A click in a 2D view: press, the view's frame (which runs the pick), release.
    void Click(int view, const Vector& world, int button = 0);
    // Press over from, a frame, the cursor to to, a frame, release.
    void Drag(int view, const Vector& from, const Vector& to);

    // A box brush added to the map with the box gizmo left hidden.
    QTE_BrushObject* AddBrush(const Vector& mins, const Vector& maxs);
    size_t UndoCount() const;
    // The name of the newest undo record; empty when there is none.
    std::string LastUndoName() const;

    RecordedPrompts prompts;
    QTE_ObjectPanel panel;
    QTE_Document& document;
    QTE_BoxGizmo& box;
    QTE_Tool* tool = nullptr;
    // What the tool answered to the last button or key it was passed; none when it was passed nothing.
    std::optional<bool> answer;

private:
    void MoveCursor(int view, const QPoint& pixel);
    bool Button(QEvent::Type type, int button);

    Qt::MouseButtons m_Held;
};
