#include "tests/driven/ServerKeys.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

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

// The X key symbol of a Qt key code: letters, function keys and the other keys the steps use.
KeySym SymOfQtKey(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return XK_a + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return XK_F1 + (qtKey - Qt::Key_F1);
    static const std::map<int, KeySym> OTHERS = {
        {Qt::Key_Return, XK_Return},
        {Qt::Key_Escape, XK_Escape},
        {Qt::Key_PageDown, XK_Next},
        {Qt::Key_QuoteLeft, XK_grave},
    };
    const auto found = OTHERS.find(qtKey);
    return found == OTHERS.end() ? NoSymbol : found->second;
}

// The key symbol of a character: Latin-1 ones are their own code, the rest their code with 0x01000000.
KeySym SymOfCharacter(char32_t character)
{
    return (character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff)
               ? character
               : 0x01000000 | character;
}

// A key that types the symbol on both levels, so that no Shift is needed: one the layout leaves empty, lent
// the first time the symbol is typed and kept so for the rest of the run. The editor reads the new map
// when it takes the server's notice of it, before the keys typed after; taking the key back while the
// editor may still be reading the map would lose the character.
KeyCode LentKey(Display* display, KeySym sym)
{
    static std::map<KeySym, KeyCode> lent;
    if (const auto found = lent.find(sym); found != lent.end())
        return found->second;
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perKey = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
    if (!map)
        return 0;
    KeyCode spare = 0;
    for (int code = last; code >= first && !spare; --code)
    {
        bool empty = true;
        for (int level = 0; level < perKey; ++level)
            empty = empty && map[(code - first) * perKey + level] == NoSymbol;
        bool taken = false;
        for (const auto& [other, key] : lent)
            taken = taken || key == code;
        if (empty && !taken)
            spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    if (!spare)
        return 0;
    KeySym both[] = {sym, sym};
    XChangeKeyboardMapping(display, spare, 2, both, 1);
    XSync(display, False);
    lent[sym] = spare;
    return spare;
}

void TypeCharacter(char32_t character)
{
    AtServer(
        [character](Display* display)
        {
            const KeyCode code = LentKey(display, SymOfCharacter(character));
            if (!code)
                return;
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
        });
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
    for (const char32_t character : QString::fromUtf8(text).toUcs4())
    {
        if (character > 0x7f || !isalnum(static_cast<int>(character)))
        {
            TypeCharacter(character);
            continue;
        }
        // A key's X name is its lower-case letter or its digit.
        const char letter = static_cast<char>(character);
        const char name[] = {static_cast<char>(tolower(static_cast<unsigned char>(letter))), '\0'};
        if (isupper(static_cast<unsigned char>(letter)))
            TapServerChord({"Shift_L", name});
        else
            TapServerChord({name});
    }
}

void PressServerKeyOf(int qtKey)
{
    SendKeySym(SymOfQtKey(qtKey), true);
}

void ReleaseServerKeyOf(int qtKey)
{
    SendKeySym(SymOfQtKey(qtKey), false);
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

QPoint ServerWindowOrigin(unsigned long window)
{
    Display* display = InputDisplay();
    int x = 0;
    int y = 0;
    Window child = 0;
    if (display)
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QPoint(x, y);
}

bool ServerWindowViewable(unsigned long window)
{
    Display* display = InputDisplay();
    XWindowAttributes attributes;
    return display && XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

void CloseServerWindow(unsigned long window)
{
    AtServer(
        [window](Display* display)
        {
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
        });
}

namespace
{
// The windows under the pointer, from the root's child down to the deepest one, with where the pointer is
// and which buttons are down.
struct PointerAtServer
{
    std::vector<Window> windows;
    QPoint at;
    unsigned int buttons = 0;
};

PointerAtServer QueryPointer(Display* display)
{
    PointerAtServer pointer;
    Window at = DefaultRootWindow(display);
    for (;;)
    {
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int inX = 0;
        int inY = 0;
        unsigned int mask = 0;
        const bool found = XQueryPointer(display, at, &root, &child, &x, &y, &inX, &inY, &mask);
        if (at == DefaultRootWindow(display))
        {
            pointer.at = QPoint(x, y);
            pointer.buttons = mask;
        }
        if (!found || !child)
            return pointer;
        pointer.windows.push_back(child);
        at = child;
    }
}
} // namespace

bool ServerPointerOver(unsigned long window)
{
    Display* display = InputDisplay();
    if (!display)
        return false;
    const std::vector<Window> under = QueryPointer(display).windows;
    return std::find(under.begin(), under.end(), window) != under.end();
}

bool ServerPointerHeld()
{
    Display* display = InputDisplay();
    if (!display)
        return true;
    const bool free = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    if (free)
        XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return !free;
}

bool ServerPointerFree()
{
    Display* display = InputDisplay();
    if (!display)
        return false;
    // A button held down grabs the pointer for the window it went to: that is the drag's own.
    if (QueryPointer(display).buttons & (Button1Mask | Button2Mask | Button3Mask))
        return true;
    return !ServerPointerHeld();
}

std::string ServerPointerReport()
{
    Display* display = InputDisplay();
    if (!display)
        return "no server";
    const PointerAtServer pointer = QueryPointer(display);
    std::string chain;
    for (const Window window : pointer.windows)
    {
        char id[32];
        snprintf(id, sizeof(id), " 0x%lx", window);
        chain += id;
    }
    return "the pointer at " + std::to_string(pointer.at.x()) + "," + std::to_string(pointer.at.y()) +
           " over windows" + chain + (ServerPointerHeld() ? ", held by a client" : ", held by none");
}

void MoveServerPointer(const QPoint& screen)
{
    AtServer([&screen](Display* display)
             { XTestFakeMotionEvent(display, -1, screen.x(), screen.y(), CurrentTime); });
}

void PressServerButton(const QPoint& screen)
{
    PressServerMouseButton(screen, 1);
}

void ReleaseServerButton()
{
    ReleaseServerMouseButton(1);
}

void PressServerMouseButton(const QPoint& screen, unsigned int xButton)
{
    MoveServerPointer(screen);
    AtServer([xButton](Display* display) { XTestFakeButtonEvent(display, xButton, True, CurrentTime); });
}

void ReleaseServerMouseButton(unsigned int xButton)
{
    AtServer([xButton](Display* display) { XTestFakeButtonEvent(display, xButton, False, CurrentTime); });
}

void ClickServerButton(const QPoint& screen)
{
    PressServerButton(screen);
    ReleaseServerButton();
}
