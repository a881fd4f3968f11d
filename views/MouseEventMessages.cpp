/*
 * Turns Qt mouse events into the editor's button messages, and spots a repeated delivery of the
 * same event by comparing its type, time stamp and screen point with the last one seen.
 */
#include "views/MouseEventMessages.h"

#include "core/MouseMessages.h"

#include <QMouseEvent>

unsigned int QTE_ButtonMessage(const QMouseEvent& event)
{
    const bool down = event.type() == QEvent::MouseButtonPress;
    // A release is neither a press nor a double click, so it falls through to the UP message.
    const bool twice = event.type() == QEvent::MouseButtonDblClick;
    switch (event.button())
    {
    case Qt::LeftButton:
        return twice ? QTE_WM_LBUTTONDBLCLK : down ? QTE_WM_LBUTTONDOWN : QTE_WM_LBUTTONUP;
    case Qt::RightButton:
        return twice ? QTE_WM_RBUTTONDBLCLK : down ? QTE_WM_RBUTTONDOWN : QTE_WM_RBUTTONUP;
    case Qt::MiddleButton:
        return twice ? QTE_WM_MBUTTONDBLCLK : down ? QTE_WM_MBUTTONDOWN : QTE_WM_MBUTTONUP;
    default:
        return 0;
    }
}

bool QTE_SeenMouseEventBefore(const QEvent* event, int& lastType, uint64_t& lastTime, QPointF& lastPoint)
{
    const auto* input = static_cast<const QSinglePointEvent*>(event);
    const QPointF point = input->globalPosition();
    // Compared before the three values are overwritten; they are replaced whether or not the event
    // was a copy.
    const bool seen = lastType == event->type() && lastTime == input->timestamp() && lastPoint == point;
    lastType = event->type();
    lastTime = input->timestamp();
    lastPoint = point;
    return seen;
}
