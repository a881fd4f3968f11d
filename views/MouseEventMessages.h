#pragma once

#include <QPointF>
#include <cstdint>

class QEvent;
class QMouseEvent;

// The button message of a Qt mouse event (press, release or double click); 0 for a button the editor
// does not know.
unsigned int QTE_ButtonMessage(const QMouseEvent& event);

// An application-wide filter sees a mouse event once per widget it is passed on to: a copy passed to a
// parent has the original's type, time stamp and screen point. True for such a copy of the last mouse
// event seen (kept in the three values); the platform's window, which takes each new event first, sets
// lastType to 0 so that the next event counts afresh.
bool QTE_SeenMouseEventBefore(const QEvent* event, int& lastType, uint64_t& lastTime, QPointF& lastPoint);
