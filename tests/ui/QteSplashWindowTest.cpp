/*
 * Checks that building the splash window shows it at once, sets the global qteSplashWindow pointer
 * to it, and places it frameless, on top and centred, with the status label at fixed geometry.
 * Each test sends status lines through the printf-style QTE_SplashStatus or the host shell and
 * reads back the label text. WhitePixelsOfStatus screenshots the window to prove the text is
 * actually painted. The last test shows the global pointer cleared on destruction.
 */
#include "ui/QteSplashWindow.h"

#include "tests/ui/Screenshot.h"
#include "tests/ui/TestApplication.h"
#include "ui/MainWindowHostShell.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

#include <string>

namespace
{
// The status line's lit pixels in a screenshot of the window.
int WhitePixelsOfStatus(TQteSplashWindow& splash, const char* shotName)
{
    // The label's geometry is used as pixel coordinates inside this shot of the whole window.
    const QImage shot = ScreenshotOf(&splash);
    const QRect status = splash.lbLoadStatus->geometry();
    int white = 0;
    for (int y = status.top(); y <= status.bottom(); ++y)
        for (int x = status.left(); x <= status.right(); ++x)
            white += shot.pixelColor(x, y).lightness() > 160;
    // Zero lit pixels means no text was painted: the shot is saved and its path reported, and the
    // caller's greater-than-20 check fails as well.
    if (white == 0)
        ADD_FAILURE() << SaveScreenshot(shot, shotName);
    return white;
}
} // namespace

TEST(SplashWindow, ABorderlessWindowAboveTheOthersOnTheScreensCentreShownWhenMade)
{
    EnsureTestApplication();
    TQteSplashWindow splash;
    // The constructor publishes itself through the global pointer that QTE_SplashStatus writes to.
    EXPECT_EQ(qteSplashWindow, &splash);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.size(), QSize(640, 120));
    EXPECT_EQ(splash.geometry().center(), splash.screen()->availableGeometry().center());
    EXPECT_EQ(splash.imgSplash->geometry(), QRect(0, 0, 640, 120));
    EXPECT_EQ(splash.lbLoadStatus->geometry(), QRect(280, 84, 170, 22));
    EXPECT_EQ(splash.lbLoadStatus->text(), "Загружаю плагины...");
    EXPECT_GT(WhitePixelsOfStatus(splash, "splash_initial"), 20);
}

TEST(SplashWindow, TheStatusLineShowsEachLoadingLineAsTheUserReadsIt)
{
    EnsureTestApplication();
    struct Case
    {
        const char* name;
        const char* argument;
        const char* shown;
    };
    const Case cases[] = {
        {"UTF-8 path", "plugins/Дострел.so", "Загружаю плагин: plugins/Дострел.so"},
        {"percent in the name", "plugins/100%.so", "Загружаю плагин: plugins/100%.so"},
        {"empty", "", "Загружаю плагин: "},
    };
    TQteSplashWindow splash;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The argument passes through %s, so the '%' in the second case is shown literally and the
        // empty case leaves only the prefix.
        QTE_SplashStatus("Загружаю плагин: %s", c.argument);
        EXPECT_EQ(splash.lbLoadStatus->text(), QString::fromUtf8(c.shown));
    }
    // The plug-in loader's lines reach the window through the main window's part of the host.
    QTE_MainWindowHostShell shell;
    shell.SplashStatus("Загружаю плагин: plugins/Kelbor.so");
    EXPECT_EQ(splash.lbLoadStatus->text(), "Загружаю плагин: plugins/Kelbor.so");
    EXPECT_GT(WhitePixelsOfStatus(splash, "splash_status"), 20);
}

TEST(SplashWindow, LinesAfterTheWindowIsGoneAreDropped)
{
    EnsureTestApplication();
    {
        TQteSplashWindow splash;
    }
    EXPECT_EQ(qteSplashWindow, nullptr);
    // No expectation follows: the test passes when this call returns after the window and its
    // pointer are gone.
    QTE_SplashStatus("Загружаю плагин: %s", "plugins/late.so");
}
