/*
 * Starts the editor in its panic mode on X with a message given as its input, and waits until the
 * first message line shows light pixels and the process answers SIGTERM. From one screenshot it
 * checks that the dark window sits exactly centred and that the memo and caption areas stay dark.
 * It then checks that SIGTERM ends the process with the status a parent sees for a fatal exit.
 */
#include "ui/PanicProcess.h"
#include "BuildPaths.h"

#include "core/ConsoleOutput.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/Screenshot.h"

#include "tests/support/FatalStatus.h"
#include "tests/ui/XScreen.h"

#include <QImage>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace
{
// Panic window size in pixels; the expected window rectangle is derived from it and the screen
// size.
constexpr int PANIC_WIDTH = 589;
constexpr int PANIC_HEIGHT = 282;

// True when any pixel in the rectangle is brighter than gray level 150, the sign of drawn text on
// the dark window; QRect's bottom() and right() are inclusive, hence the <=.
bool AnyLight(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 150)
                return true;
    return false;
}
} // namespace

TEST(PanicProcess, ShowsTheMessageCentredOnXAndEndsWith666OnSigterm)
{
    const QSize screen = GrabXScreen().size();
    // A zero-sized grab means there is no X screen to draw on.
    if (screen.isEmpty())
        GTEST_SKIP() << "no X display";
    const pid_t panic = StartWithInput({QTE_PROGRAM_DIR "/qte", QTE_PANIC_ARGUMENT}, {"QT_QPA_PLATFORM=xcb"},
                                       "Не найден архив zzzeditor.pak");
    ASSERT_GT(panic, 0);

    // Integer centring, as the window's position is checked to the pixel: on a 1920×1080 screen,
    // left is (1920-589)/2 = 665 and top is (1080-282)/2 = 399.
    const QRect window((screen.width() - PANIC_WIDTH) / 2, (screen.height() - PANIC_HEIGHT) / 2, PANIC_WIDTH,
                       PANIC_HEIGHT);
    // Between the picture and the message, only the window's own colour.
    const QPoint background = window.topLeft() + QPoint(170, 5);
    const QRect firstLine(window.topLeft() + QPoint(180, 27), QSize(401, 16));
    QImage shot;
    // Each poll replaces shot, so the later pixel checks read the last grab. Waiting for both text
    // and HandlesTerminate keeps the kill below from arriving before the process is ready for it.
    const bool shown = WaitFor(
        [&]
        {
            shot = GrabXScreen();
            return AnyLight(shot, firstLine) && HandlesTerminate(panic);
        });
    const QRgb windowColour = shot.pixel(background);
    // A lambda, so the screenshot is saved only when an expectation fails and streams its message.
    auto saved = [&] { return SaveScreenshot(shot, "panic_window"); };
    EXPECT_TRUE(shown) << saved();
    // Carbon's dark window, exactly where the integer centring puts it.
    EXPECT_LT(qGray(windowColour), 80) << saved();
    EXPECT_EQ(shot.pixel(window.topLeft() + QPoint(1, 1)), windowColour) << saved();
    EXPECT_EQ(shot.pixel(window.bottomRight() - QPoint(1, 1)), windowColour) << saved();
    // One pixel outside each corner must differ, so the window is neither larger nor shifted.
    EXPECT_NE(shot.pixel(window.topLeft() - QPoint(1, 1)), windowColour) << saved();
    EXPECT_NE(shot.pixel(window.bottomRight() + QPoint(1, 1)), windowColour) << saved();
    // The memo and its caption are hidden: no edit box under the message, no caption above it.
    EXPECT_EQ(shot.pixel(window.topLeft() + QPoint(570, 235)), windowColour) << saved();
    // The band above the first message line, where a caption would be drawn, must have no light
    // pixels.
    EXPECT_FALSE(AnyLight(shot, QRect(window.topLeft() + QPoint(180, 8), QSize(401, 16)))) << saved();

    kill(panic, SIGTERM);
    // An exit code of 666 reaches the parent as its low 8 bits: 666 - 2×256 = 154.
    EXPECT_EQ(ExitStatusOf(panic), FATAL_STATUS_SEEN_BY_PARENT);
}
