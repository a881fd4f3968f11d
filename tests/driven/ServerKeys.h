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
// The text typed key by key, as a user types it: letters and digits of ASCII, capitals with Shift, the
// blank and the minus.
void TypeServerText(const std::string& text);
// The key let go while the keyboard is with a window of another client, as when another program's window
// takes the focus for a moment: the release never reaches the editor. The focus then goes back to the
// editor's window.
void ReleaseServerKeyInAnotherWindow(ServerKey key, unsigned long editorWindow);

// The pointer moved to the screen point (root coordinates).
void MoveServerPointer(const QPoint& screen);
// The pointer moved to the screen point, then the left button pressed, or let go where the pointer is.
void PressServerButton(const QPoint& screen);
void ReleaseServerButton();
// Both, as a click.
void ClickServerButton(const QPoint& screen);
