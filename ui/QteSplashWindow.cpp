/*
 * Builds the splash window, a frameless top-level widget with a painted gradient picture under one
 * status label, and the printf-style call that rewrites that label. The constructor registers the
 * window as qteSplashWindow and installs it as an application-wide event filter before showing it.
 * eventFilter then hides and reshows the window around modal windows. closeEvent removes the
 * filter, empties the list and refills the settings window's plug-in grid.
 */
#include "ui/QteSplashWindow.h"

#include "ui/DisplayText.h"
#include "ui/ExposedPaint.h"
#include "ui/FormPlacement.h"
#include "ui/QteConfigForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <cstdarg>
#include <cstdio>

TQteSplashWindow* qteSplashWindow = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 640;
constexpr int CLIENT_HEIGHT = 120;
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

    // Set before show(), so QTE_SplashStatus calls made while the plug-ins load reach this window.
    qteSplashWindow = this;
    qApp->installEventFilter(this);
    QTE_CentreOnMainWindow(this);
    show();
    // Under a window manager it is mapped after show() returns, while the start goes on making forms
    // without running the event loop, and the hand-over closes it as soon as the loop runs.
    QTE_PaintOnceExposed(this);
}

TQteSplashWindow::~TQteSplashWindow()
{
    // The global is cleared only if it still points here, so a later splash window stays
    // registered.
    if (qteSplashWindow == this)
        qteSplashWindow = nullptr;
}

void TQteSplashWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Once closed it stays so, whatever window shows after.
    qApp->removeEventFilter(this);
    m_Modals.clear();
    if (qteConfigForm)
        qteConfigForm->FillPluginGrid();
}

bool TQteSplashWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only shows and hides of other widgets count; the splash's own hide() and show() below come
    // back through here and are let go.
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType() || watched == this)
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal())
        return false;
    // A QPointer turns null when its window is destroyed; dropping those entries keeps the "last
    // one gone" test from waiting on a window that no longer exists.
    m_Modals.removeAll(nullptr);
    // A second modal window shown while the splash is already aside is recorded too, so the splash
    // returns only once both have hidden.
    if (type == QEvent::Show && (isVisible() || !m_Modals.isEmpty()))
    {
        if (!m_Modals.contains(window))
            m_Modals.push_back(window);
        hide();
    }
    else if (type == QEvent::Hide && m_Modals.removeAll(window) > 0 && m_Modals.isEmpty())
    {
        show();
    }
    // Returning false lets every event reach its own window unchanged.
    return false;
}

void QTE_SplashStatus(const char* format, ...)
{
    if (!qteSplashWindow)
        return;
    // vsnprintf cuts longer text to 1023 characters plus the terminator.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    qteSplashWindow->lbLoadStatus->setText(QTE_DisplayText(text));
    // repaint() draws at once instead of waiting for the event loop, which does not run while the
    // plug-ins load.
    qteSplashWindow->lbLoadStatus->repaint();
}
