#include "ui/QtGuiThreadCalls.h"

#include <QCoreApplication>
#include <QThread>

QTE_QtGuiThreadCalls::QTE_QtGuiThreadCalls() : m_MakingThread(std::this_thread::get_id()) {}

bool QTE_QtGuiThreadCalls::IsGuiThread() const
{
    if (QCoreApplication* application = QCoreApplication::instance())
        return QThread::currentThread() == application->thread();
    return std::this_thread::get_id() == m_MakingThread;
}

void QTE_QtGuiThreadCalls::Post(std::function<void()> call)
{
    // Events still queued when the application object goes are destroyed with it, unrun.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}
