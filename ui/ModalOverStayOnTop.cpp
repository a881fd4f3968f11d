/*
 * An application-wide filter sees show, hide and activate events of top-level widgets. Stay-on-top
 * windows are kept in m_Raised, the most recently shown or activated one last. A modal window
 * about to show gets as its QWindow transient parent the newest visible stay-on-top window. Its
 * former parent is saved in m_Lent and put back when it hides.
 */
#include "ui/ModalOverStayOnTop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace
{
bool StaysOnTop(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The window belongs, directly or through the windows it belongs to, to a stay-on-top window.
bool BelongsToStayOnTop(const QWindow* window)
{
    for (const QWindow* owner = window->transientParent(); owner; owner = owner->transientParent())
        if (owner->flags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}
} // namespace

bool QTE_ModalOverStayOnTop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Activation counts as showing, so bringing a stay-on-top window forward moves it to the end
    // of m_Raised. A modal window activated again already belongs to a stay-on-top window, and
    // Showing leaves it alone.
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowActivate) &&
        watched->isWidgetType())
    {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
        {
            if (type == QEvent::Hide)
                Hidden(widget);
            else
                Showing(widget);
        }
    }
    // Events are only watched, never consumed.
    return QObject::eventFilter(watched, event);
}

QWidget* QTE_ModalOverStayOnTop::TopmostOtherThan(QWidget* modal) const
{
    // The walk goes from newest to oldest. Entries whose window was destroyed are null through
    // QPointer and are skipped.
    for (qsizetype i = m_Raised.size() - 1; i >= 0; --i)
    {
        QWidget* window = m_Raised[i];
        // A window without a native handle cannot be a transient parent, so it is passed over.
        if (window && window != modal && window->isVisible() && !window->isMinimized() &&
            window->windowHandle())
            return window;
    }
    return nullptr;
}

void QTE_ModalOverStayOnTop::Showing(QWidget* window)
{
    if (StaysOnTop(window))
    {
        // Removing, then appending, keeps one entry per window with this one newest; null entries
        // of destroyed windows are dropped at the same time.
        m_Raised.removeAll(window);
        m_Raised.removeAll(nullptr);
        m_Raised.push_back(window);
        return;
    }
    // The show event comes before the window is mapped, while what it belongs to can still change.
    QWindow* handle = window->windowHandle();
    if (!window->isModal() || !handle || BelongsToStayOnTop(handle))
        return;
    if (QWidget* topmost = TopmostOtherThan(window))
    {
        // The former transient parent, null included, is saved so that Hidden can restore exactly
        // that.
        m_Lent.push_back({window, handle->transientParent()});
        handle->setTransientParent(topmost->windowHandle());
    }
}

void QTE_ModalOverStayOnTop::Hidden(QWidget* window)
{
    // A window destroyed while it showed leaves an empty entry.
    m_Lent.removeIf([](const Lent& lent) { return !lent.modal; });
    for (qsizetype i = 0; i < m_Lent.size(); ++i)
    {
        // Only the first entry for this window is restored and removed.
        if (m_Lent[i].modal != window)
            continue;
        // A window that lost its handle has nothing to restore, but its entry is still removed.
        if (QWindow* handle = window->windowHandle())
            handle->setTransientParent(m_Lent[i].owner);
        m_Lent.removeAt(i);
        return;
    }
}

void QTE_InstallModalOverStayOnTop()
{
    // Goes with the application object, which owns it.
    static QPointer<QTE_ModalOverStayOnTop> installed;
    if (installed)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    installed = new QTE_ModalOverStayOnTop(application);
    application->installEventFilter(installed);
}
