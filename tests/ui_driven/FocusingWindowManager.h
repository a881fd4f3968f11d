#pragma once

#include <string>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

// A window manager on the X display, run by a thread of its own beside the test as a desktop's runs
// beside the editor: it maps the windows the editor shows and places them as asked, gives the keyboard to
// each window as it is mapped (a splash window or one that takes no keyboard aside), to the window a user
// clicks and to the window the editor asks it to activate (_NET_ACTIVE_WINDOW, which it says it supports,
// as desktops do), and, when the window that had the keyboard goes, to the topmost window left. Does
// nothing when the display cannot be reached or another manager holds it (active() is false then).
class FocusingWindowManager
{
public:
    explicit FocusingWindowManager(const std::string& display);
    ~FocusingWindowManager();
    FocusingWindowManager(const FocusingWindowManager&) = delete;
    FocusingWindowManager& operator=(const FocusingWindowManager&) = delete;

    bool active() const { return m_thread.joinable(); }

private:
    // Tells clients, through the root's properties, that a manager runs and that it activates windows on
    // request.
    void Announce();
    void Run();
    void Handle(const xcb_generic_event_t& event);
    // The window the keyboard goes to; when it goes, the topmost one left.
    void Focus(xcb_window_t window);
    void FocusTopmost();
    // Its hints let it take the keyboard, and it is no splash window.
    bool TakesKeyboard(xcb_window_t window);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_focused = XCB_WINDOW_NONE;
    // The window whose name tells clients which manager runs, and the request to activate a window.
    xcb_window_t m_check = XCB_WINDOW_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    // The windows mapped through this manager, which it gives the keyboard.
    std::vector<xcb_window_t> m_managed;
    // Written to when the manager is to stop.
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};
