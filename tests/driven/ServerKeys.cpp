#include "tests/driven/ServerKeys.h"

#include <QPoint>

#include <cctype>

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

// The events fake makes on the input connection, at the server before the call returns.
template <class Fake> void AtServer(Fake fake)
{
    Display* display = InputDisplay();
    if (!display)
        return;
    fake(display);
    XSync(display, False);
}

void SendKeySym(KeySym sym, bool down)
{
    AtServer(
        [sym, down](Display* display)
        { XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime); });
}

void SendKey(ServerKey key, bool down)
{
    SendKeySym(Sym(key), down);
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

void TapServerChord(const std::vector<const char*>& keyNames)
{
    for (const char* name : keyNames)
        SendKeySym(XStringToKeysym(name), true);
    for (auto name = keyNames.rbegin(); name != keyNames.rend(); ++name)
        SendKeySym(XStringToKeysym(*name), false);
}

void TypeServerText(const std::string& text)
{
    for (const char letter : text)
    {
        // A key's X name is its lower-case letter or its digit; the blank and the minus have names.
        const char name[] = {static_cast<char>(tolower(static_cast<unsigned char>(letter))), '\0'};
        if (letter == ' ')
            TapServerChord({"space"});
        else if (letter == '-')
            TapServerChord({"minus"});
        else if (isupper(static_cast<unsigned char>(letter)))
            TapServerChord({"Shift_L", name});
        else
            TapServerChord({name});
    }
}

void ReleaseServerKeyInAnotherWindow(ServerKey key, unsigned long editorWindow)
{
    Display* display = InputDisplay();
    if (!display)
        return;
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XSelectInput(display, other, StructureNotifyMask);
    XMapRaised(display, other);
    // The window manager maps it, a while after the request: only a window shown can take the keyboard.
    XEvent event;
    do
        XWindowEvent(display, other, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    SendKey(key, false);
    XSetInputFocus(display, editorWindow, RevertToParent, CurrentTime);
    XDestroyWindow(display, other);
    XSync(display, False);
}

void MoveServerPointer(const QPoint& screen)
{
    AtServer([&screen](Display* display)
             { XTestFakeMotionEvent(display, -1, screen.x(), screen.y(), CurrentTime); });
}

void PressServerButton(const QPoint& screen)
{
    MoveServerPointer(screen);
    AtServer([](Display* display) { XTestFakeButtonEvent(display, 1, True, CurrentTime); });
}

void ReleaseServerButton()
{
    AtServer([](Display* display) { XTestFakeButtonEvent(display, 1, False, CurrentTime); });
}

void ClickServerButton(const QPoint& screen)
{
    PressServerButton(screen);
    ReleaseServerButton();
}
