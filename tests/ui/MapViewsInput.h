#pragma once

#include "core/common/Vector.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"

#include <Qt>

class QPoint;
class QPointF;
class QWidget;
class TQteDocumentWindow;

// The main window with one game, maps made by its "Создать" item and the user's input on their views:
// the cursor put over a view, buttons pressed there, keys typed where the keyboard focus is, each view's
// frame drawn as the heartbeat draws it. The main window is the active window.
class MapViewsInput : public MainWindowFixture
{
protected:
    static constexpr int VIEW_3D = 0;
    static constexpr int VIEW_XY = 1;

    MapViewsInput();

    TQteDocumentWindow* NewMap();
    // The map window's sub-window made the active one, as a click on its frame does.
    void Activate(TQteDocumentWindow* map);
    // "Закрыть" on the active map, a question answered "Нет"; the window is gone afterwards.
    void CloseMap();
    // A tool button of the main window clicked.
    void Choose(const char* button);
    // The cursor moved over the world point in a view of the map (2D), or over the view's centre (3D).
    void MoveTo(TQteDocumentWindow* map, int view, const Vector& world = Vector());
    void Press(Qt::MouseButton button = Qt::LeftButton);
    void Release(Qt::MouseButton button = Qt::LeftButton);
    // Press, the view's frame (which runs the pick) and release where the cursor is.
    void Click(Qt::MouseButton button = Qt::LeftButton);
    // The left button pressed over the world point of the map's XY view and the cursor moved to the other
    // one, each followed by the map's frames; the button stays down.
    void DragFrom(TQteDocumentWindow* map, const Vector& from, const Vector& to);
    // A box brush drawn with the brush tool in the XY view between the two corners, and Enter.
    void DrawBrush(TQteDocumentWindow* map, const Vector& from, const Vector& to);
    // Where a key typed into the main window goes: its focus widget, else the window itself.
    QWidget* KeyTarget() const;
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Every view of the map draws its frame.
    void Draw(TQteDocumentWindow* map);
    // Where the view shows the world point in its last frame, in panel pixels; false when the point lies
    // behind the 3D camera.
    static bool ShownAt(const TQteDocumentWindow* map, int view, const Vector& world, QPointF& pixel);
    // The map's brushes.
    static int Brushes(const TQteDocumentWindow* map);

    ScriptedQuestions prompts;
    ScriptedCursor cursor;

private:
    QPoint Pixel(TQteDocumentWindow* map, int view, const Vector& world) const;

    TQteDocumentWindow* m_pCursorMap = nullptr;
    int m_iCursorView = 0;
    Qt::MouseButtons m_Held;
};
