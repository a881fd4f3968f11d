#pragma once

#include <QMetaObject>

#include <memory>
#include <vector>
#include <xcb/xcb.h>

class QSocketNotifier;

// A window manager of the test's own on the X display. Like a real one, which frames a new window while
// the application goes on with its work, it maps the windows the application shows only once the
// application's event loop waits for events: a window shown while the application is busy is mapped,
// and exposed, later than show() returns. Does nothing when another manager holds the display (active()
// is false then).
class LateWindowManager
{
public:
    LateWindowManager();
    ~LateWindowManager();
    LateWindowManager(const LateWindowManager&) = delete;
    LateWindowManager& operator=(const LateWindowManager&) = delete;

    bool active() const { return m_notifier != nullptr; }

private:
    // Takes the requests that have come in, to answer them when the loop waits.
    void CollectRequests();
    // Maps the windows asked for and places them as asked.
    void AnswerRequests();

    xcb_connection_t* m_connection = nullptr;
    // Wakes the application's event loop when a request comes in while it waits.
    std::unique_ptr<QSocketNotifier> m_notifier;
    QMetaObject::Connection m_waiting;
    std::vector<xcb_generic_event_t*> m_requests;
};
