#include "tests/driven/KeyPresses.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void KeyPresses::Watch()
{
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

bool KeyPresses::eventFilter(QObject* watched, QEvent* event)
{
    // Each press goes to the window's focus widget first, then to its parents: counted there.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QKeyEvent*>(event)->key() != m_iKey)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QWidget* focus = widget->window()->focusWidget();
    if (focus ? widget == focus : widget->isWindow())
        ++m_iCount;
    return false;
}
