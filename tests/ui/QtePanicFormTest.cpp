/*
 * Checks the fatal-message form, whose ShowFatalMessage runs a modal loop of its own that returns
 * only on Quit. Because of that, each test schedules its checks or user actions into that loop
 * through AfterPasses before making the call. The first test reads the label, the hidden
 * stack-trace controls, the window size and centring, and checks that a zero-interval timer never
 * ticks inside the loop. The death tests run ShowAndThen in a child process, where the button or
 * closing the window must end that process with FATAL_STATUS_SEEN_BY_PARENT.
 */
#include "ui/QtePanicForm.h"

#include "core/ConsoleOutput.h"
#include "core/Cursor.h"
#include "tests/support/FatalStatus.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/TestApplication.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace
{
// The platform's cursor counter, hidden as a tool leaves it.
struct CursorCounter : ScriptedCursor
{
    // The count starts at -1; the first test expects it at 1 once the form's loop has returned.
    CursorCounter() : ScriptedCursor(-1) {}
};

// Posts the call to run after `hops` further passes of whatever loop is running, each pass its own.
void AfterPasses(int hops, std::function<void()> call)
{
    // Each delivery either runs the call or posts itself again with one hop fewer, so
    // AfterPasses(2, f) runs f on the third delivery; the function is moved into each repost,
    // which is why the lambda is mutable.
    QMetaObject::invokeMethod(
        qApp,
        [hops, call = std::move(call)]() mutable
        {
            if (hops == 0)
                call();
            else
                AfterPasses(hops - 1, std::move(call));
        },
        Qt::QueuedConnection);
}

const char LONG_MESSAGE[] = "QTE_FS_Init(): не найден архив zzzeditor.pak, он нужен редактору для работы, "
                            "переустановите программу или восстановите файл из резервной копии";

[[noreturn]] void ShowAndThen(std::function<void(TQtePanicForm&)> userAction)
{
    EnsureTestApplication();
    TQtePanicForm form;
    // Capturing form by reference holds because ShowAndThen never returns while the loop runs.
    AfterPasses(3, [&form, userAction] { userAction(form); });
    // This runs in the death test's child; if the loop ever returns, _exit(1) gives a status the
    // test does not accept.
    form.ShowFatalMessage("Сбой");
    // Only a quit request gets here.
    _exit(1);
}
} // namespace

TEST(PanicForm, ShowsTheMessageWrappedAndCentredWhileItsLoopKeepsTimersSilent)
{
    EnsureTestApplication();
    CursorCounter cursor;
    TQtePanicForm form;
    int ticks = 0;
    QTimer timer;
    // Interval zero makes the timer due on every pass of an ordinary loop, so a loop that delivers
    // no timeouts shows as zero ticks.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();

    // -1 stays only if the scheduled check never ran.
    int ticksInLoop = -1;
    bool shownInLoop = false;
    AfterPasses(50,
                [&]
                {
                    ticksInLoop = ticks;
                    shownInLoop = form.isVisible() && form.isModal();
                    form.Quit();
                });
    // Returns once the scheduled lambda has called Quit.
    form.ShowFatalMessage(LONG_MESSAGE);

    EXPECT_EQ(ticksInLoop, 0);
    EXPECT_TRUE(shownInLoop);
    EXPECT_EQ(form.lbMessage->text(), QString::fromUtf8(LONG_MESSAGE));
    EXPECT_TRUE(form.lbMessage->wordWrap());
    // A preferred height above one line's height means the message wraps onto several lines.
    EXPECT_GT(form.lbMessage->heightForWidth(form.lbMessage->width()),
              form.lbMessage->fontMetrics().height());
    EXPECT_EQ(form.lbMessage->geometry().topLeft(), QPoint(180, 27));
    EXPECT_FALSE(form.meStackTrace->isVisible());
    EXPECT_FALSE(form.lbStackTraceCaption->isVisible());
    EXPECT_TRUE(form.btOk->isVisible());
    // The window's outer size, frame included, is what the integer centring divides.
    const QSize screen = form.screen()->geometry().size();
    const QRect frame = form.frameGeometry();
    EXPECT_EQ(form.size(), QSize(589, 282));
    // For example, a 1920×1080 screen and a 600×300 frame give a top left of (660, 390).
    EXPECT_EQ(frame.topLeft(),
              QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    EXPECT_EQ(cursor.counter, 1);
    // The timer was running all along: it ticks again once the loop has ended.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            QCoreApplication::processEvents();
            return ticks > 0;
        }));
}

TEST(PanicFormDeathTest, TheButtonEndsTheProcessWith666)
{
    // The empty pattern accepts any stderr output, so only the exit code is checked.
    EXPECT_EXIT(ShowAndThen([](TQtePanicForm& form) { QTest::mouseClick(form.btOk, Qt::LeftButton); }),
                testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
}

TEST(PanicFormDeathTest, ClosingTheWindowEndsTheProcessWith666)
{
    EXPECT_EXIT(ShowAndThen([](TQtePanicForm& form) { form.close(); }),
                testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
}
