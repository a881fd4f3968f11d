#include "ui/KeyStateFilter.h"

#include "core/KeyStates.h"
#include "engine/QtVirtualKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

bool QTE_KeyStateFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keyboard's repeat sends a release before each repeated press: the key is still down.
        if (event->type() == QEvent::KeyRelease && key->isAutoRepeat())
            break;
        QTE_SetKeyDown(QTE_VirtualKeyOfEvent(*key), event->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::Hide:
        // A popup takes the keyboard while it shows. The key that closes it can leave with it: its
        // release goes to the gone popup and never reaches the application, and a key the table still
        // held would keep every chord from matching, in every map.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
            QTE_ClearKeyStates();
        break;
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
            QTE_ClearKeyStates();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void QTE_InstallKeyStateFilter()
{
    // Goes with the application object, which owns it.
    static QPointer<QTE_KeyStateFilter> installed;
    if (installed)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    installed = new QTE_KeyStateFilter(application);
    application->installEventFilter(installed);
}
