// A form that the settings window opens over a map's views belongs to the settings window while it shows,
// so that a window manager keeps it over that window, and it draws its controls.
#include "tests/support/WindowWaits.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "ui/QteAddGameConfig.h"
#include "ui/QteConfigForm.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace
{
using FormsOverViews = ShellScreen;

TEST_F(FormsOverViews, TheAddConfigurationFormBelongsToTheSettingsWindowAndDrawsItsControls)
{
    TQteConfigForm settings(nullptr);
    TQteAddGameConfig addConfig(window.get());
    NewMap();
    bool shown = false;
    WhenModalShown(
        [&](QWidget* modal)
        {
            ASSERT_EQ(modal, &settings);
            ASSERT_TRUE(WaitForExposed(&settings));
            WhenModalShown(
                [&](QWidget* inner)
                {
                    ASSERT_EQ(inner, &addConfig);
                    ASSERT_TRUE(WaitForExposed(&addConfig));
                    EXPECT_EQ(addConfig.windowHandle()->transientParent(), settings.windowHandle());
                    const QImage shot = ScreenOf(&addConfig);
                    for (QWidget* control : addConfig.findChildren<QWidget*>())
                        if (qobject_cast<QLabel*>(control) || qobject_cast<QPushButton*>(control))
                            EXPECT_GT(InkIn(shot, AreaIn(&addConfig, control)), 0)
                                << control->objectName().toStdString() << " "
                                << SaveScreenshot(shot, "add_configuration");
                    shown = true;
                    addConfig.close();
                });
            Click(settings.btAddGame);
            // The main window's form again once it is closed.
            EXPECT_EQ(addConfig.parentWidget(), window.get());
            settings.close();
        });
    window->miConfigClick();
    EXPECT_TRUE(shown);
}
} // namespace
