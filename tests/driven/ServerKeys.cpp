#include "tests/driven/ServerKeys.h"

#include <QPoint>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
// A client of its own, as a keyboard's input reaches the server apart from the editor's connection;
// closed at exit.
Display* InputDisplay()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

KeySym Sym(ServerKey key)
{
    switch (key)
    {
    case ServerKey::Return:
        return XK_Return;
    case ServerKey::Delete:
        return XK_Delete;
    case ServerKey::Escape:
        return XK_Escape;
    case ServerKey::W:
        return XK_w;
    case ServerKey::LeftControl:
        return XK_Control_L;
    case ServerKey::RightControl:
        return XK_Control_R;
    case ServerKey::LeftShift:
        return XK_Shift_L;
    }
    return NoSymbol;
}

void SendKey(ServerKey key, bool down)
{
    Display* display = InputDisplay();
    if (!display)
        return;
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, Sym(key)), down ? True : False, CurrentTime);
    XSync(display, False);
}
} // namespace

void TapServerKey(ServerKey key)
{
    SendKey(key, true);
    SendKey(key, false);
}

void PressServerKey(ServerKey key)
{
    SendKey(key, true);
}

void ReleaseServerKey(ServerKey key)
{
    SendKey(key, false);
}

void ReleaseServerKeyInAnotherWindow(ServerKey key, unsigned long editorWindow)
{
    Display* display = InputDisplay();
    if (!display)
        return;
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XMapRaised(display, other);
    XSync(display, False);
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    SendKey(key, false);
    XSetInputFocus(display, editorWindow, RevertToParent, CurrentTime);
    XDestroyWindow(display, other);
    XSync(display, False);
}

void PressServerButton(const QPoint& screen)
{
    Display* display = InputDisplay();
    if (!display)
        return;
    XTestFakeMotionEvent(display, -1, screen.x(), screen.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
}

void ReleaseServerButton()
{
    Display* display = InputDisplay();
    if (!display)
        return;
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}
