// The splash window is on the screen with its picture and status line while the start goes on making
// the other forms, also where a window manager maps it only after it was shown.
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/LateWindowManager.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "ui/QteSplashWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

namespace
{
// The X server's picture of the window's rectangle as it is now, with no event handled before: the start
// handles none while it makes the forms after the splash.
QImage ScreenNow(const QWidget* window)
{
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(SplashOnScreen, ShowsItsPictureAndStatusLineBeforeTheStartGoesOnUnderAWindowManager)
{
    const LateWindowManager manager;
    ASSERT_TRUE(manager.active());
    const TQteSplashWindow splash;
    const QImage shot = ScreenNow(&splash);
    // The picture is a dark shade that never reaches black; an unpainted window is black.
    EXPECT_EQ(PixelsNear(shot, shot.rect(), Qt::black, 4), 0) << SaveScreenshot(shot, "splash_under_manager");
    EXPECT_GT(InkIn(shot, splash.lbLoadStatus->geometry()), 0)
        << SaveScreenshot(shot, "splash_under_manager");
}
} // namespace
