// The progress window of an operation that keeps the GUI thread busy until it ends (a large map's import)
// shows its caption and bar on the X screen under a window manager that maps a new window only once the
// application waits for events.
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/LateWindowManager.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "ui/QteProgressForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <gtest/gtest.h>

namespace
{
TEST(ProgressUnderAManager, TheCaptionAndBarShowWhileTheOperationKeepsTheGuiThread)
{
    const LateWindowManager manager;
    ASSERT_TRUE(manager.active());
    TQteProgressForm progress(nullptr);
    // Every refresh paints at once, as refreshes far enough apart in a long import do.
    progress.m_iRepaintIntervalMs = 0;
    // The operation begins and reports its steps without the event loop running in between.
    QTE_ProgressBegin(100, "Импорт карты");
    for (int i = 0; i < 60; ++i)
        QTE_ProgressStep(1);
    const QImage shot = ScreenNow(&progress);
    EXPECT_GT(InkIn(shot, AreaIn(&progress, progress.lbCurrentAction)), 0)
        << SaveScreenshot(shot, "progress_under_manager");
    // The bar more than half filled: its filled part stands out from the rest.
    EXPECT_GT(InkIn(shot, AreaIn(&progress, progress.pbProgress)), progress.pbProgress->width() * 4)
        << SaveScreenshot(shot, "progress_under_manager");
    QTE_ProgressClose();
}
} // namespace
