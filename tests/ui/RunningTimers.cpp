#include "tests/ui/RunningTimers.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <set>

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

// A window that has a parent is found both as a window and under its parent: each timer is taken once.
void AddRunning(const QObject* owner, const QObject* driver, std::set<const QTimer*>& running)
{
    for (const QTimer* timer : owner->findChildren<QTimer*>())
    {
        if (timer->isActive() && !DrivenBy(timer, driver))
            running.insert(timer);
    }
}
} // namespace

std::string RunningTimers(const QObject* driver)
{
    std::set<const QTimer*> running;
    AddRunning(qApp, driver, running);
    for (QWidget* window : QApplication::topLevelWidgets())
        AddRunning(window, driver, running);
    std::string names;
    for (const QTimer* timer : running)
        names += " " + timer->parent()->objectName().toStdString() + "/" + timer->objectName().toStdString();
    return names;
}
