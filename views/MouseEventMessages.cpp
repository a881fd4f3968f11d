#include "views/MouseEventMessages.h"

#include "core/MouseMessages.h"

#include <QMouseEvent>
#include <QObject>

unsigned int QTE_ButtonMessage(const QMouseEvent& event)
{
    const bool down = event.type() == QEvent::MouseButtonPress;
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

bool QTE_MouseEventSightings::SeenBefore(const QObject* watched, const QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!((type >= QEvent::MouseButtonPress && type <= QEvent::MouseMove) || type == QEvent::Wheel))
        return false;
    if (!watched->isWidgetType())
    {
        m_iLastType = 0;
        return false;
    }
    // A mouse event passed on to a parent is a copy with the original's time stamp and point.
    const auto* input = static_cast<const QSinglePointEvent*>(event);
    const QPointF point = input->globalPosition();
    const bool seen = m_iLastType == type && m_uLastTime == input->timestamp() && m_LastPoint == point;
    m_iLastType = type;
    m_uLastTime = input->timestamp();
    m_LastPoint = point;
    return seen;
}
