/*
 * Gets a just-shown window painted before the caller's busy work resumes, by running a nested
 * event loop until the window is exposed or a time limit passes.
 */
#include "ui/ExposedPaint.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace
{
// A window manager frames and maps a new window within milliseconds.
constexpr int EXPOSURE_LIMIT_MS = 2000;

// Ends the loop once the window is exposed.
class ExposureWatch : public QObject
{
public:
    ExposureWatch(QWindow* window, QEventLoop& loop) : m_window(window), m_loop(loop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the event go on to the window; the loop ends only on an expose
        // event that leaves the window exposed.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_loop.quit();
        return false;
    }

private:
    QWindow* m_window;
    QEventLoop& m_loop;
};
} // namespace

void QTE_PaintOnceExposed(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    // A widget without a native window, or one already exposed, is painted at once.
    if (handle && !handle->isExposed())
    {
        QEventLoop loop;
        ExposureWatch watch(handle, loop);
        QTimer::singleShot(EXPOSURE_LIMIT_MS, &loop, &QEventLoop::quit);
        // User input is held back so that no click acts on the busy program in the meantime.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    window->repaint();
}
