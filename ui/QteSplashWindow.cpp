#include "ui/QteSplashWindow.h"

#include "ui/DisplayText.h"
#include "ui/FormPlacement.h"
#include "ui/QteConfigForm.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <cstdarg>
#include <cstdio>

TQteSplashWindow* qteSplashWindow = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 640;
constexpr int CLIENT_HEIGHT = 120;
// A window manager frames and maps a new window within milliseconds; one that never maps the splash must
// not hold the start for long.
constexpr int EXPOSURE_LIMIT_MS = 2000;

// The picture the status line stands on.
QPixmap SplashPicture()
{
    QPixmap picture(CLIENT_WIDTH, CLIENT_HEIGHT);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, CLIENT_HEIGHT);
    shade.setColorAt(0, QColor(0x2C, 0x34, 0x40));
    shade.setColorAt(1, QColor(0x12, 0x16, 0x1C));
    painter.fillRect(picture.rect(), shade);
    return picture;
}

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
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_loop.quit();
        return false;
    }

private:
    QWindow* m_window;
    QEventLoop& m_loop;
};

// Under a window manager the window is mapped, and exposed, only once the manager has framed it, after
// show() has returned; the start then goes on making the other forms without running the event loop, and
// the hand-over closes the splash as soon as the loop runs, so it would stay black all its life. Runs the
// loop until the window is exposed (user input left for later) and paints it there and then.
void PaintOnceExposed(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!handle->isExposed())
    {
        QEventLoop loop;
        ExposureWatch watch(handle, loop);
        QTimer::singleShot(EXPOSURE_LIMIT_MS, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    window->repaint();
}
} // namespace

TQteSplashWindow::TQteSplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("qteSplashWindow");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    imgSplash = new QLabel(this);
    imgSplash->setObjectName("imgSplash");
    imgSplash->setGeometry(0, 0, CLIENT_WIDTH, CLIENT_HEIGHT);
    imgSplash->setPixmap(SplashPicture());

    lbLoadStatus = new QLabel("Загружаю плагины...", this);
    lbLoadStatus->setObjectName("lbLoadStatus");
    lbLoadStatus->setGeometry(280, 84, 170, 22);
    QPalette palette = lbLoadStatus->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    lbLoadStatus->setPalette(palette);

    qteSplashWindow = this;
    QTE_CentreOnMainWindow(this);
    show();
    PaintOnceExposed(this);
}

TQteSplashWindow::~TQteSplashWindow()
{
    if (qteSplashWindow == this)
        qteSplashWindow = nullptr;
}

void TQteSplashWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (qteConfigForm)
        qteConfigForm->FillPluginGrid();
}

void QTE_SplashStatus(const char* format, ...)
{
    if (!qteSplashWindow)
        return;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    qteSplashWindow->lbLoadStatus->setText(QTE_DisplayText(text));
    qteSplashWindow->lbLoadStatus->repaint();
}
