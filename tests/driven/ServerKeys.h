#pragma once

#include <string>
#include <vector>

// Keys typed and mouse buttons pressed through the X server of DISPLAY, as a keyboard, a mouse or
// xdotool sends them: the server sends keys to the window that has its keyboard focus and buttons to the
// window under the pointer.

class QPoint;

enum class ServerKey
{
    Return,
    Delete,
    Escape,
    W,
    LeftControl,
    RightControl,
    LeftShift
};

// The key's press and release, both at the server before the editor reads either.
void TapServerKey(ServerKey key);
// The key pressed, or let go, alone.
void PressServerKey(ServerKey key);
void ReleaseServerKey(ServerKey key);
// The keys, by their X names ("Control_L", "s", "bracketright"), pressed in order and let go in the
// reverse order, as a user types a chord.
void TapServerChord(const std::vector<const char*>& keyNames);
// The text typed key by key, as a user types it: letters and digits of ASCII, capitals with Shift; any
// other character (Cyrillic, punctuation) through a key the keyboard map lends it for the moment, as
// xdotool types what no key of the layout holds.
void TypeServerText(const std::string& text);
// The key Qt names so (Qt::Key_F9, Qt::Key_Return, Qt::Key_A), pressed or let go alone.
void PressServerKeyOf(int qtKey);
void ReleaseServerKeyOf(int qtKey);
// The key let go while the keyboard is with a window of another client, as when another program's window
// takes the focus for a moment: the release never reaches the editor. The focus then goes back to the
// editor's window.
void ReleaseServerKeyInAnotherWindow(ServerKey key, unsigned long editorWindow);

// Where the server has the window's top left corner (root coordinates), as the window manager placed it,
// and whether the window is shown there: the editor learns of a move or a map a while later.
QPoint ServerWindowOrigin(unsigned long window);
bool ServerWindowViewable(unsigned long window);
// The window asked to close as a window manager asks it when its title bar's close button is clicked.
void CloseServerWindow(unsigned long window);
// Whether the window, or a window inside it, is the one the server has under the pointer: no other
// window covers that point.
bool ServerPointerOver(unsigned long window);
// Whether a client holds the pointer: a grab of its own, a button held down, or a press the window manager
// looks at before it passes the press on (its click to focus). Input sent meanwhile waits at the server.
bool ServerPointerHeld();
// Whether no client holds the pointer (a window manager's grab takes every button meanwhile); a button held
// down, a drag's own grab, counts as free.
bool ServerPointerFree();
// Where the pointer is, the top window under it and whether a client holds it, for a report of input that
// went astray.
std::string ServerPointerReport();

// The pointer moved to the screen point (root coordinates).
void MoveServerPointer(const QPoint& screen);
// The pointer moved to the screen point, then the left button pressed, or let go where the pointer is.
void PressServerButton(const QPoint& screen);
void ReleaseServerButton();
// Both, as a click.
void ClickServerButton(const QPoint& screen);
// The same for any button, by its X number (1 left, 2 middle, 3 right).
void PressServerMouseButton(const QPoint& screen, unsigned int xButton);
void ReleaseServerMouseButton(unsigned int xButton);
