// The wizard's picture panel and the start-up screen show the program's own pictures, and the white
// texts of the start-up screen stay readable over its picture.
#include "tests/support/WindowWaits.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "ui/QteGameConfigWizard.h"
#include "ui/QteStartupScreen.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace
{
// A flat panel has one or two colours; a drawn picture, shaded and smoothed, has hundreds.
constexpr int PICTURE_COLOURS = 100;
// The contrast that ordinary text needs to be read easily.
constexpr double READABLE_CONTRAST = 4.5;

using FormPictures = ShellScreen;

TEST_F(FormPictures, TheWizardsPicturePanelShowsAPicture)
{
    TQteGameConfigWizard wizard(window.get());
    wizard.show();
    ASSERT_TRUE(WaitForExposed(&wizard));
    EXPECT_EQ(wizard.pnPicture->width(), 145);
    EXPECT_EQ(wizard.pnPicture->x(), 0);
    const QImage shot = ScreenOf(&wizard);
    EXPECT_GE(ColoursIn(shot, AreaIn(&wizard, wizard.pnPicture)), PICTURE_COLOURS)
        << SaveScreenshot(shot, "wizard_picture");
    wizard.close();
}

TEST_F(FormPictures, TheStartupScreenStandsOnAPictureUnderReadableWhiteTexts)
{
    TQteStartupScreen screen(window.get());
    screen.show();
    ASSERT_TRUE(WaitForExposed(&screen));
    const QImage shot = ScreenOf(&screen);
    // The ground right of the heading and the buttons and above the recent maps' list, where no control
    // stands.
    int left = 0;
    for (QWidget* control :
         {static_cast<QWidget*>(screen.lbChooseAction), static_cast<QWidget*>(screen.btCreateNewMap)})
        left = std::max(left, control->geometry().right() + 1);
    const QRect ground(left, 0, screen.width() - left, screen.lbRecentMaps->y());
    EXPECT_GE(ColoursIn(shot, ground), PICTURE_COLOURS) << SaveScreenshot(shot, "startup_picture");
    for (QLabel* label : {screen.lbChooseAction, screen.lbRecentMaps, screen.lbShowThisAgain})
    {
        EXPECT_GE(WhiteContrastIn(shot, label->geometry()), READABLE_CONTRAST)
            << label->objectName().toStdString() << " " << SaveScreenshot(shot, "startup_picture");
        EXPECT_GT(InkIn(shot, label->geometry()), 30) << label->objectName().toStdString();
    }
    screen.close();
}
} // namespace
