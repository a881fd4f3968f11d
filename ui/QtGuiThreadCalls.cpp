#include "ui/QtGuiThreadCalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <deque>
#include <mutex>

namespace
{
QEvent::Type WakeEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
} // namespace

// The calls wait in a queue of their own, under a lock of their own; each posted event only wakes the
// receiver, which runs the queued calls one at a time, in order. So every call is handed over under
// that lock, which the race checker can follow (the framework's own hand-over it cannot see).
class QTE_QtGuiThreadCalls::Receiver : public QObject
{
public:
    // The framework's own queue is guarded by locks the race checker cannot see, so posters take turns
    // under this one as well.
    void Push(std::function<void()> call, QEvent* wake)
    {
        std::lock_guard lock(m_Lock);
        m_Calls.push_back(std::move(call));
        QCoreApplication::postEvent(this, wake);
    }

    bool event(QEvent* event) override
    {
        // First, so that the event is read only after the lock.
        RunQueued();
        return event->type() == WakeEventType() || QObject::event(event);
    }

private:
    void RunQueued()
    {
        for (;;)
        {
            std::function<void()> call;
            {
                std::lock_guard lock(m_Lock);
                if (m_Calls.empty())
                    return;
                call = std::move(m_Calls.front());
                m_Calls.pop_front();
            }
            call();
        }
    }

    std::mutex m_Lock;
    std::deque<std::function<void()>> m_Calls;
};

QTE_QtGuiThreadCalls::QTE_QtGuiThreadCalls()
    : m_pReceiver(std::make_unique<Receiver>()), m_MakingThread(std::this_thread::get_id())
{
}

// Calls still queued are destroyed with the receiver, unrun.
QTE_QtGuiThreadCalls::~QTE_QtGuiThreadCalls() = default;

bool QTE_QtGuiThreadCalls::IsGuiThread() const
{
    if (QCoreApplication* application = QCoreApplication::instance())
        return QThread::currentThread() == application->thread();
    return std::this_thread::get_id() == m_MakingThread;
}

void QTE_QtGuiThreadCalls::Post(std::function<void()> call)
{
    if (!QCoreApplication::instance())
        return;
    // Made before the call is queued, so the receiver reads it only after taking the queue's lock.
    auto* wake = new QEvent(WakeEventType());
    m_pReceiver->Push(std::move(call), wake);
}
