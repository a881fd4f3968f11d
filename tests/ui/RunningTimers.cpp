#include "tests/ui/RunningTimers.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace
{
bool DrivenBy(const QObject* timer, const QObject* driver)
{
    for (const QObject* owner = timer; owner; owner = owner->parent())
    {
        if (owner == driver)
            return true;
    }
    return false;
}

void AddRunning(const QObject* owner, const QObject* driver, std::string& running)
{
    for (const QTimer* timer : owner->findChildren<QTimer*>())
    {
        if (timer->isActive() && !DrivenBy(timer, driver))
            running +=
                " " + timer->parent()->objectName().toStdString() + "/" + timer->objectName().toStdString();
    }
}
} // namespace

std::string RunningTimers(const QObject* driver)
{
    std::string running;
    AddRunning(qApp, driver, running);
    for (QWidget* window : QApplication::topLevelWidgets())
        AddRunning(window, driver, running);
    return running;
}
