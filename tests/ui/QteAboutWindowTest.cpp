/*
 * Tests the about window the editor builds over its main window. Without the credits archive it
 * shows a plain panel and asks for no music. With the archive it shows a 640x480 scene that waits
 * on a start-delay timer before its frame timer runs, while the main window keeps handling events.
 * The AboutWindow fixture sends the window's music to a RecordingMusicOutput before any window
 * exists and removes that output only after the window is destroyed, so every start and stop lands
 * in Calls(). Each test calls MakeAbout first, then shows the window through the main menu's
 * miAbout action.
 */
#include "ui/QteAboutWindow.h"

#include "core/AsyncTexLoader.h"
#include "core/BuildNumber.h"
#include "core/FileSystem.h"
#include "tests/ui/CreditsFiles.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/RecordingMusicOutput.h"
#include "ui/AboutMusic.h"
#include "ui/CreditsState.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The about window as the editor makes it over the main window, its music going to a recording output.
class AboutWindow : public MainWindowFixture
{
protected:
    // The recording output is installed before MakeAbout can build a window, so the window never
    // sees any other output.
    AboutWindow() { QTE_SetAboutMusicOutput(&music); }
    ~AboutWindow() override
    {
        // The window goes before the output is removed: destroying a shown scene issues a last
        // "stop", which the second test expects to find in the recording.
        about.reset();
        QTE_SetAboutMusicOutput(nullptr);
    }
    // The main window is the parent, and the test checks that the global qteAboutWindow then
    // points at this instance.
    void MakeAbout() { about = std::make_unique<TQteAboutWindow>(window.get()); }

    RecordingMusicOutput music;
    std::unique_ptr<TQteAboutWindow> about;
};
} // namespace

// Pins the whole label text, build number and version together, for one fixed date string.
TEST(AboutBuildText, CompileDateOfJune17th2013IsBuild626)
{
    EXPECT_EQ(QTE_AboutBuildText(QTE_BuildNumberFromDate("Jun 17 2013")), "Билд: 626, Версия: 0.415");
}

TEST_F(AboutWindow, WithoutCreditsArchiveThePlainPanelShowsAndNothingPlays)
{
    // The plain-panel case depends on no credits archive being present; the assert stops the test
    // on state left behind by another test.
    ASSERT_EQ(g_bCreditsPakPresent, 0);
    MakeAbout();
    EXPECT_EQ(qteAboutWindow, about.get());
    Item("miAbout")->trigger();
    ASSERT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), "Об Quillon Tovrin Edtior");
    EXPECT_EQ(about->size(), QSize(629, 335));
    EXPECT_FALSE(about->HasScene());
    EXPECT_TRUE(about->pnBoring->isVisible());
    EXPECT_FALSE(about->pnCreditsScene->isVisible());
    EXPECT_EQ(about->lbBuild->text().toStdString(), QTE_AboutBuildText(QTE_GetBuildNumber()));
    EXPECT_EQ(about->pnBoring->findChildren<QLabel*>().size(), 10);
    EXPECT_EQ(about->btAllOk->text(), "Все понятно");
    // A short wait gives any timer started by the showing a chance to run. The credits timer must
    // still be idle, and a window without a scene has no start-delay timer at all.
    QTest::qWait(20);
    EXPECT_FALSE(about->tmrCredits->isActive());
    EXPECT_EQ(about->SceneStartDelay(), nullptr);

    QTest::mouseClick(about->btAllOk, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    // Closing the plain window leaves the recording empty, with not even a "stop".
    EXPECT_THAT(music.Calls(), IsEmpty());
}

TEST_F(AboutWindow, WithCreditsArchiveTheSceneShowsModelesslyAndRunsAfterItsWait)
{
    // The main window's texture loader reads the previews through the file system the archive swap
    // replaces: no load may straddle it.
    AsyncTexLoader_Stop();
    UseCreditsArchive(app.dir(), CreditsTestArchive(CreditsTestWalker()));
    AsyncTexLoader_Start();
    // The window is made only after the archive is in place, and right after that it has a scene:
    // 640x480, with a 400-pixel-high scene panel.
    MakeAbout();
    ASSERT_TRUE(about->HasScene());
    EXPECT_EQ(about->size(), QSize(640, 480));
    EXPECT_EQ(about->pnCreditsScene->height(), 400);
    EXPECT_EQ(about->windowTitle(), "Поехали!");
    ASSERT_NE(about->SceneStartDelay(), nullptr);
    EXPECT_EQ(about->SceneStartDelay()->interval(), 3000);
    EXPECT_EQ(about->tmrCredits->interval(), 1);

    g_CreditsState.line = 5;
    g_CreditsState.phase = 3;
    Item("miAbout")->trigger();
    ASSERT_TRUE(about->isVisible());
    EXPECT_FALSE(about->pnBoring->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The tune starts at the showing, before the 3000 ms delay is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return music.Calls().size() == 1; }));

    // During the wait no frame is drawn, and the main window goes on taking input.
    EXPECT_TRUE(about->SceneStartDelay()->isActive());
    EXPECT_FALSE(about->tmrCredits->isActive());
    EXPECT_TRUE(window->isEnabled());
    bool mainWindowAnswered = false;
    // A zero-delay timer on the main window can fire only if the event loop keeps running while
    // the delay is pending, which shows the about window blocks nothing.
    QTimer::singleShot(0, window.get(), [&] { mainWindowAnswered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainWindowAnswered; }));
    EXPECT_TRUE(about->SceneStartDelay()->isActive());
    // The phase is still 3 while the delay runs, so the scene has not advanced.
    EXPECT_EQ(g_CreditsState.phase, 3);

    // Gives the 3000 ms delay up to 10 seconds to pass and start the 1 ms frame timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return about->tmrCredits->isActive(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([] { return g_CreditsState.x < 1000; }));
    EXPECT_EQ(g_CreditsState.line, 5);
    EXPECT_EQ(g_CreditsState.phase, 1);
    // The panel shows the scene's frame.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            // The panel is grabbed again on each try until the two sampled points show the colours
            // the test archive's scene is expected to draw.
            const QImage frame = about->pnCreditsScene->grab().toImage();
            return frame.pixelColor(300, 100) == QColor(255, 0, 0) &&
                   frame.pixelColor(300, 390) == QColor(0, 255, 0);
        }));

    QTest::mouseClick(about->btAllOk, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(about->tmrCredits->isActive());
    // Hiding the window stops both the frame timer and the music.
    EXPECT_THAT(music.Calls(), ElementsAre("start", "stop"));

    // A new showing plays the tune from its start and slides the same entry in again.
    about->show();
    // The third call is the new "start"; destroying the window then adds the last "stop" and
    // clears the global pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return music.Calls().size() == 3; }));
    about.reset();
    EXPECT_THAT(music.Calls(), ElementsAre("start", "stop", "start", "stop"));
    EXPECT_FALSE(QTE_IsAboutMusicPlaying());
    EXPECT_EQ(qteAboutWindow, nullptr);
}
