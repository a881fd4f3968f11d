#include "ui/ScriptRunInput.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <optional>

namespace
{
// Often enough for the windows to follow the user, rarely enough to cost the script little.
constexpr std::chrono::milliseconds EVENTS_EVERY{30};

QTE_ScriptRunInput* g_pRunning = nullptr;
} // namespace

QTE_ScriptRunInput::QTE_ScriptRunInput()
    : m_LastEvents(std::chrono::steady_clock::now()), m_pOuter(g_pRunning)
{
    g_pRunning = this;
    QCoreApplication::instance()->installEventFilter(this);
}

QTE_ScriptRunInput::~QTE_ScriptRunInput()
{
    QCoreApplication::instance()->removeEventFilter(this);
    g_pRunning = m_pOuter;
    // The close the run held back, now that it can go through.
    if (m_pClosedWindow)
        m_pClosedWindow->close();
}

QTE_ScriptRunInput* QTE_ScriptRunInput::Running()
{
    return g_pRunning;
}

bool QTE_ScriptRunInput::Requested()
{
    const auto now = std::chrono::steady_clock::now();
    if (!RequestMade() && now - m_LastEvents >= EVENTS_EVERY)
    {
        m_LastEvents = now;
        QCoreApplication::processEvents();
    }
    return RequestMade();
}

bool QTE_ScriptRunInput::WaitReadable(int descriptor)
{
    bool readable = false;
    QSocketNotifier ready(descriptor, QSocketNotifier::Read);
    connect(&ready, &QSocketNotifier::activated, this, [&readable] { readable = true; });
    // Wakes the wait for a stop asked from another thread; one asked by an event shows once it is handled.
    std::optional<QSocketNotifier> stop;
    if (StopDescriptor() >= 0)
        stop.emplace(StopDescriptor(), QSocketNotifier::Read);
    while (!readable && !RequestMade())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_LastEvents = std::chrono::steady_clock::now();
    return !RequestMade();
}

bool QTE_ScriptRunInput::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::Close:
    {
        // A window the user closes; the tips and popups close by themselves.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || widget->windowType() == Qt::ToolTip ||
            widget->windowType() == Qt::Popup)
            return QObject::eventFilter(watched, event);
        Request();
        m_pClosedWindow = widget;
        event->ignore();
        return true;
    }
    case QEvent::ShortcutOverride:
        // Taken here, so that no shortcut fires; the key itself comes next.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            Request();
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
