#pragma once

#include <QMetaObject>

#include <memory>
#include <vector>
#include <xcb/xcb.h>

class QSocketNotifier;

// A window manager of the test's own on the X display. Like a real one, which frames a new window while
// the application goes on with its work, it maps the windows the application shows only once the
// application's event loop waits for events: a window shown while the application is busy is mapped,
// and exposed, later than show() returns; one hidden again before that stays unmapped. Does nothing when
// another manager holds the display (active() is false then). Like a real one, it keeps the windows that ask
// to stay on top (_NET_WM_STATE_ABOVE) over the others, and with them the windows that belong to them
// (WM_TRANSIENT_FOR); like some, it can keep a splash screen (_NET_WM_WINDOW_TYPE_SPLASH) in a layer of its
// own, over the windows that belong to it too.
class LateWindowManager
{
public:
    enum class SplashLayer
    {
        SharedWithItsWindows,
        OwnLayerOverItsWindows
    };

    explicit LateWindowManager(SplashLayer splashLayer = SplashLayer::SharedWithItsWindows);
    ~LateWindowManager();
    LateWindowManager(const LateWindowManager&) = delete;
    LateWindowManager& operator=(const LateWindowManager&) = delete;

    bool active() const { return m_notifier != nullptr; }

private:
    // Takes the requests that have come in, to answer them when the loop waits.
    void CollectRequests();
    // Maps the windows asked for and places them as asked.
    void AnswerRequests();
    // Raises the windows that stay on top, and those that belong to them, over the others, keeping their
    // order among themselves.
    void KeepLayers();
    // The window asks to stay on top, or belongs to a window that does and shares its layer.
    bool StaysOnTop(xcb_window_t window, int depth = 0);
    bool IsSplash(xcb_window_t window);

    SplashLayer m_splashLayer;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    // Wakes the application's event loop when a request comes in while it waits.
    std::unique_ptr<QSocketNotifier> m_notifier;
    QMetaObject::Connection m_waiting;
    std::vector<xcb_generic_event_t*> m_requests;
};
