#pragma once

#include <QPointF>
#include <cstdint>

class QEvent;
class QMouseEvent;
class QObject;

// The button message of a Qt mouse event (press, release or double click); 0 for a button the editor
// does not know.
unsigned int QTE_ButtonMessage(const QMouseEvent& event);

// An application-wide filter sees a mouse event once per widget it is passed on to, and first on the
// platform's window. This tells the first sight of each by a widget from its copies.
class QTE_MouseEventSightings
{
public:
    // True for a mouse or wheel event that a widget has seen before; a non-widget receiver (the
    // platform's window, which takes each new event first) starts the next event afresh.
    bool SeenBefore(const QObject* watched, const QEvent* event);

private:
    // Type, time stamp and screen point of the last mouse event seen.
    int m_iLastType = 0;
    uint64_t m_uLastTime = 0;
    QPointF m_LastPoint;
};
