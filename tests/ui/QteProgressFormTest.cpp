/*
 * Tests the progress window, driven by the free functions QTE_ProgressBegin, QTE_ProgressStep and
 * QTE_ProgressEnd, which act on the form that exists and do nothing when none does. Begin shows
 * the form with a copied caption and stops its 500 ms Timer. Steps move the bar and redraw the
 * counter label only once progress has moved far enough. End leaves the window up until the
 * Timer's next tick hides it. RedrawLog watches the label's paint events, and the fixture zeroes
 * m_iRepaintIntervalMs so allowed redraws paint at once; the relay functions carry the same calls
 * from another thread.
 */
#include "ui/QteProgressForm.h"

#include "document/DocLoaderThread.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/TestApplication.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What the counter label shows each time it is redrawn: "label|bar position".
class RedrawLog : public QObject
{
public:
    // As an event filter it sees each of the label's events before the label handles it.
    explicit RedrawLog(TQteProgressForm& form) : m_form(form) { form.lbProgress->installEventFilter(this); }
    ~RedrawLog() override { m_form.lbProgress->removeEventFilter(this); }
    std::vector<std::string> redraws;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The bar value is logged alongside the text so each entry shows what one repaint put on
        // screen.
        if (event->type() == QEvent::Paint)
            redraws.push_back(m_form.lbProgress->text().toStdString() + "|" +
                              std::to_string(m_form.pbProgress->value()));
        // Returning false lets the label paint as usual.
        return false;
    }

private:
    TQteProgressForm& m_form;
};

// The form's timer ticks once, as its interval would make it.
void FireTimer(QTimer* timer)
{
    // An ASSERT in a void helper only returns from the helper; the caller carries on.
    ASSERT_TRUE(timer->isActive());
    // Sending the timer event straight to the timer emits timeout synchronously instead of waiting
    // out the 500 ms.
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
}

// With no repaint interval, every refresh the ten-point rule allows is repainted at once.
class ProgressForm : public ::testing::Test, WithTestApplication
{
protected:
    // Base classes are built before members, so WithTestApplication's application exists when form
    // is constructed.
    ProgressForm() { form.m_iRepaintIntervalMs = 0; }
    TQteProgressForm form;
};

struct StepCase
{
    const char* name;
    int total;
    std::vector<int> steps;
    std::vector<std::string> redraws;
};

std::vector<StepCase> StepCases()
{
    // Positions 11, 22 … 99 are each more than ten points of 100 past the last redraw; the final
    // 100 is only one past 99 and does not redraw.
    StepCase hundredOnes{"HundredStepsOfOne", 100, std::vector<int>(100, 1), {}};
    for (int position = 11; position <= 99; position += 11)
        hundredOnes.redraws.push_back("<" + std::to_string(position) + "/100>|" + std::to_string(position));
    // 2 * quarter is 2^30 = 1073741824; two of them reach 2^31, one above INT_MAX, so the second
    // step's count is clamped to 2147483647, and the third step still redraws although the clamped
    // count does not move.
    const int quarter = 1 << 29;
    // A zero total never redraws, -5 on a total of 10 counts as 5 and redraws, and INT_MIN counts
    // as INT_MAX while the bar stops at its total of 100.
    return {
        hundredOnes,
        {"ZeroTotal", 0, std::vector<int>(50, 1), {}},
        {"NegativeStepAdvancesByItsMagnitude", 10, {-5}, {"<5/10>|5"}},
        {"SmallestIntIsClampedToTheLargest", 100, {INT_MIN}, {"<2147483647/100>|100"}},
        {"SumPastTwoToTheThirtyFirstIsClamped",
         INT_MAX,
         {2 * quarter, 2 * quarter, 2 * quarter},
         {"<1073741824/2147483647>|1073741824", "<2147483647/2147483647>|2147483647",
          "<2147483647/2147483647>|2147483647"}},
    };
}
} // namespace

TEST_F(ProgressForm, CaptionSizeAndControlsAsCreated)
{
    EXPECT_EQ(form.windowTitle(), "Прогресс");
    EXPECT_EQ(form.size(), QSize(421, 82));
    EXPECT_EQ(form.lbCurrentAction->text(), "Текущее действие:");
    EXPECT_EQ(form.pbProgress->size(), QSize(401, 17));
    EXPECT_GT(form.lbProgress->y(), form.pbProgress->geometry().bottom());
    // The Timer already runs from creation with a 500 ms interval, before any Begin.
    EXPECT_TRUE(form.Timer->isActive());
    EXPECT_EQ(form.Timer->interval(), 500);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ProgressForm, StepsRedrawOnlyPastTenPoints)
{
    for (const StepCase& row : StepCases())
    {
        SCOPED_TRACE(row.name);
        QTE_ProgressBegin(row.total, "Шаги");
        // A window is drawn once the platform has put it on screen.
        ASSERT_TRUE(WaitForExposed(&form));
        // The log is made after the window is exposed, so the paint of its first showing is not
        // logged; step redraws must paint synchronously, since no events are processed before the
        // check.
        RedrawLog log(form);
        for (int n : row.steps)
            QTE_ProgressStep(n);
        EXPECT_EQ(log.redraws, row.redraws);
        // Each row ends its run so the next Begin starts again from zero.
        QTE_ProgressEnd();
    }
}

TEST_F(ProgressForm, BeginCopiesTheCaptionAndCounterKeepsTheOldTextUntilTheFirstRedraw)
{
    QTE_ProgressBegin(100, "Первое");
    for (int i = 0; i < 100; ++i)
        QTE_ProgressStep(1);
    QTE_ProgressEnd();
    // 100 steps of one redraw last at 99, so the label keeps <99/100> although the count reached
    // 100.
    ASSERT_EQ(form.lbProgress->text(), "<99/100>");

    char caption[] = "Второе";
    QTE_ProgressBegin(100, caption);
    // Overwriting the buffer after Begin shows the caption was copied rather than kept as a
    // pointer.
    strcpy(caption, "xx");
    EXPECT_EQ(form.lbCurrentAction->text(), "Текущее действие: Второе");
    EXPECT_EQ(form.pbProgress->value(), 0);
    QTE_ProgressStep(5);
    QTE_ProgressStep(5);
    // 5 + 5 = 10 is not past ten points, so the label still shows the previous run's text.
    EXPECT_EQ(form.lbProgress->text(), "<99/100>");
    QTE_ProgressStep(1);
    // The eleventh point passes ten and forces the redraw.
    EXPECT_EQ(form.lbProgress->text(), "<11/100>");
}

TEST_F(ProgressForm, EndHidesAtTheNextTickUnlessBeginComesFirst)
{
    QTE_ProgressBegin(10, "Раз");
    EXPECT_TRUE(form.isVisible());
    // Begin stops the hide timer while progress is shown.
    EXPECT_FALSE(form.Timer->isActive());
    QTE_ProgressEnd();
    EXPECT_TRUE(form.isVisible());
    // The tick after End is what hides the form.
    FireTimer(form.Timer);
    EXPECT_FALSE(form.isVisible());

    QTE_ProgressBegin(10, "Два");
    QTE_ProgressEnd();
    // A Begin between End and the tick stops the Timer, so the pending hide never happens.
    QTE_ProgressBegin(10, "Три");
    EXPECT_FALSE(form.Timer->isActive());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.lbCurrentAction->text(), "Текущее действие: Три");
}

TEST_F(ProgressForm, ReportsThroughTheRelayFromAnotherThreadReachTheForm)
{
    QueuedGuiThread gui;
    QTE_DocLoaderThread loader;
    std::atomic<bool> reported{false};
    std::thread reporter(
        [&]
        {
            QTE_RelayProgressBegin(200, "Из потока");
            QTE_RelayProgressStep(-150);
            QTE_RelayProgressEnd();
            reported = true;
        });
    // Pumping gui while waiting runs on this thread whatever the relays queued for the GUI side.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            gui.Pump();
            return reported.load();
        }));
    reporter.join();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.lbCurrentAction->text(), "Текущее действие: Из потока");
    // -150 counts as 150, which is 75 per cent of 200 and past ten points, so the label was
    // redrawn.
    EXPECT_EQ(form.lbProgress->text(), "<150/200>");
    EXPECT_EQ(form.pbProgress->value(), 150);
    // End restarted the Timer; the form stays visible until it ticks.
    EXPECT_TRUE(form.Timer->isActive());
}

TEST_F(ProgressForm, RefreshesWithinTheRepaintIntervalChangeTheTextsButPaintThemLater)
{
    // 2^30 ms keeps every refresh in this test inside the interval, so none forces a repaint of
    // its own.
    form.m_iRepaintIntervalMs = 1 << 30;
    QTE_ProgressBegin(100, "Первое");
    ASSERT_TRUE(WaitForExposed(&form));
    RedrawLog log(form);
    for (int i = 0; i < 100; ++i)
        QTE_ProgressStep(1);
    QTE_ProgressBegin(100, "Второе");
    QTE_ProgressStep(50);
    // None of them forced a repaint of its own, yet the texts follow the progress.
    EXPECT_EQ(log.redraws, std::vector<std::string>{});
    EXPECT_EQ(form.lbCurrentAction->text(), "Текущее действие: Второе");
    EXPECT_EQ(form.lbProgress->text(), "<50/100>");
    // The event loop paints what they left.
    QCoreApplication::processEvents();
    // Guards the back() call below.
    ASSERT_FALSE(log.redraws.empty());
    EXPECT_EQ(log.redraws.back(), "<50/100>|50");
    QTE_ProgressEnd();
}

TEST(ProgressWithoutForm, CallsDoNothing)
{
    // Without the fixture no form exists.
    ASSERT_EQ(qteProgressForm, nullptr);
    QTE_ProgressBegin(10, "Нет окна");
    // With no form, even INT_MIN must just return.
    QTE_ProgressStep(INT_MIN);
    QTE_ProgressEnd();
}
