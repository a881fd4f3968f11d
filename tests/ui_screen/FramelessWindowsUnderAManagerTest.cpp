// The borderless windows of the start, the splash window and the start-up screen, are on the X screen
// with their pictures and controls where a window manager maps each window some time after it was shown.
#include "tests/support/WindowWaits.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/LateWindowManager.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "ui/QteSplashWindow.h"
#include "ui/QteStartupScreen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// An unpainted window is black all over; a painted one has at most its texts in black.
constexpr double PAINTED_BLACK_SHARE = 0.1;

double BlackShare(const QImage& shot)
{
    return static_cast<double>(PixelsNear(shot, shot.rect(), Qt::black, 4)) / (shot.width() * shot.height());
}

TEST(FramelessWindowsUnderAManager, TheSplashShowsItsPictureAndStatusLineBeforeTheStartGoesOn)
{
    const LateWindowManager manager;
    ASSERT_TRUE(manager.active());
    // As the start makes it: shown by its constructor, then the other forms are made, no event handled.
    const TQteSplashWindow splash;
    const QImage shot = ScreenNow(&splash);
    EXPECT_LT(BlackShare(shot), PAINTED_BLACK_SHARE) << SaveScreenshot(shot, "splash_under_manager");
    EXPECT_GT(InkIn(shot, splash.lbLoadStatus->geometry()), 0)
        << SaveScreenshot(shot, "splash_under_manager");
}

TEST(FramelessWindowsUnderAManager, TheStartupScreenShowsItsTextsAndButtons)
{
    const LateWindowManager manager;
    ASSERT_TRUE(manager.active());
    TQteStartupScreen screen(nullptr);
    WhenModalShown(
        [&](QWidget* modal)
        {
            ASSERT_EQ(modal, &screen);
            ASSERT_TRUE(WaitForExposed(&screen));
            const QImage shot = ScreenNow(&screen);
            EXPECT_LT(BlackShare(shot), PAINTED_BLACK_SHARE) << SaveScreenshot(shot, "startup_under_manager");
            const QWidget* controls[] = {screen.lbChooseAction, screen.lbRecentMaps,  screen.btCreateNewMap,
                                         screen.btLoadOldMap,   screen.btSetupEditor, screen.btClosewindow};
            for (const QWidget* control : controls)
                EXPECT_GT(InkIn(shot, control->geometry()), 0)
                    << control->objectName().toStdString() << " "
                    << SaveScreenshot(shot, "startup_under_manager");
            screen.close();
        });
    // As the hand-over shows it.
    screen.exec();
}
} // namespace
