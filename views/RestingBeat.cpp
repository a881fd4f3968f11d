/*
 * Provides a single-shot timer that fires again only while its beat function returns true, and
 * picks out the event types that may change what is shown. Once the beat returns false, the timer
 * stays idle until Wake restarts it.
 */
#include "views/RestingBeat.h"

#include <QTimer>

bool QTE_EventMayChangeWhatIsShown(QEvent::Type type)
{
    switch (type)
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Show:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
        return true;
    default:
        return false;
    }
}

QTE_RestingBeat::QTE_RestingBeat(QObject* parent, const char* name, int intervalMs,
                                 std::function<bool()> beat)
    : QObject(parent), m_pTimer(new QTimer(this)), m_Beat(std::move(beat))
{
    setObjectName(name);
    m_pTimer->setSingleShot(true);
    m_pTimer->setInterval(intervalMs);
    connect(m_pTimer, &QTimer::timeout, this,
            [this]
            {
                if (m_Beat())
                    m_pTimer->start();
            });
    m_pTimer->start();
}

void QTE_RestingBeat::Wake()
{
    // Starting only when idle keeps repeated wakes from pushing back a beat that is already
    // pending.
    if (!m_pTimer->isActive())
        m_pTimer->start();
}

bool QTE_RestingBeat::Beating() const
{
    return m_pTimer->isActive();
}

int QTE_RestingBeat::Interval() const
{
    return m_pTimer->interval();
}
