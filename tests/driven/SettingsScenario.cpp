/*
 * Builds the field-of-view scenario as a chain of driver steps whose waits also do work: they save
 * screenshots and write notes once their condition holds. The first screenshot goes into a Shots
 * holder shared by two waits, since both run after SettingsFieldOfView has returned. The helpers
 * find the 3D panel on screen, tell when the settings form is the modal window, click a page's tab
 * and read the field-of-view line back from editor.cfg.
 */
#include "tests/driven/SettingsScenario.h"

#include "core/AppFiles.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteConfigForm.h"
#include "ui/QteStartupScreen.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <fstream>
#include <memory>
#include <string>

namespace
{
TQteDocumentWindow* Window()
{
    return EditorDriver::ActiveWindow();
}

QRect View3DOnScreen()
{
    // The panel's rectangle is taken in global coordinates, because it crops
    // EditorDriver::Screen() images.
    const TGLPanel* panel = Window()->m_pPanels[QTE_Viewport::VIEW_3D];
    return QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
}

bool SettingsShown()
{
    // The form must also be the active modal widget, so a form that shows but does not yet hold
    // input does not end the step.
    return qteConfigForm && qteConfigForm->isVisible() && QApplication::activeModalWidget() == qteConfigForm;
}

// A page's tab clicked where it shows.
void ClickTab(QTabWidget* tabs, QWidget* page)
{
    EditorDriver::Click(tabs->tabBar(), tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
}

// The line of editor.cfg that holds the field of view, or an empty one.
std::string FovLineOfConfig()
{
    // With no file, getline fails at once and the empty string is returned.
    std::ifstream file(QTE_GetAppDirectory() + "/editor.cfg");
    std::string line;
    while (std::getline(file, line))
    {
        if (line.find("m_flFov") != std::string::npos)
            return line;
    }
    return {};
}
} // namespace

void SettingsFieldOfView(EditorDriver& driver)
{
    struct Shots
    {
        QImage before;
        std::string beforePath;
    };
    // The shared pointer keeps the shots alive for the waits that the driver stores and runs
    // later; driver itself is captured by reference and must outlive the steps.
    auto shots = std::make_shared<Shots>();
    DeclineCompactLayout(driver);
    driver.Step(
        "Создать новую карту", [] { EditorDriver::Click(qteStartupScreen->btCreateNewMap); },
        [] { return Window() && !qteStartupScreen->isVisible(); });
    // Each step gets its own ViewsDrawnAndStill object, made when the step is built. The
    // screenshot is taken inside the wait, only once the views are still.
    driver.Step("Виды нарисованы", {},
                [shots, drawn = EditorDriver::ViewsDrawnAndStill()]
                {
                    if (!drawn())
                        return false;
                    shots->before = EditorDriver::Screen();
                    shots->beforePath = EditorDriver::SaveScreen(shots->before, "fov_before");
                    return true;
                });
    driver.Step(
        "Настройки...", [&driver] { driver.ChooseSubmenuItem("miTools", "Настройки..."); }, SettingsShown);
    // The inner pages' tabs have their places once the outer page shows.
    driver.Step(
        "Вид", [] { ClickTab(qteConfigForm->Tabs, qteConfigForm->tsView); },
        [] { return qteConfigForm->tsView->isVisible(); });
    // The slider must show before the next step sends keys to it.
    driver.Step(
        "Вид > Основное", [] { ClickTab(qteConfigForm->pcView, qteConfigForm->tsMain); },
        []
        {
            return qteConfigForm->pcView->currentWidget() == qteConfigForm->tsMain &&
                   qteConfigForm->tbFov->isVisible();
        });
    driver.Step(
        "Угол обзора",
        []
        {
            // Focus on the slider makes the PageDown keys move it rather than another widget.
            QSlider* bar = qteConfigForm->tbFov;
            bar->setFocus();
            // With PAGE_STEPS_DOWN 20, the wait expects 975 - 10 * 20 = 775: ten per PageDown.
            for (int i = 0; i < SettingsScene::PAGE_STEPS_DOWN; ++i)
                EditorDriver::Key(Qt::Key_PageDown);
        },
        [] { return qteConfigForm->tbFov->value() == 975 - 10 * SettingsScene::PAGE_STEPS_DOWN; });
    driver.Step(
        "Закрыть окно", [] { EditorDriver::Key(Qt::Key_Escape); },
        [&driver]
        {
            if (qteConfigForm->isVisible())
                return false;
            // The config line is noted as soon as the form hides, before any later step could
            // write the file again.
            driver.Note("cfg " + FovLineOfConfig());
            return true;
        });
    driver.Step("Вид 3D с новым углом", {},
                [&driver, shots, drawn = EditorDriver::ViewsDrawnAndStill()]
                {
                    if (!drawn())
                        return false;
                    const QImage after = EditorDriver::Screen();
                    const QRect area = View3DOnScreen();
                    // Unchanged pixels in the 3D area mean the new angle is not drawn yet, so the
                    // step keeps waiting with a message that says why.
                    if (after.copy(area) == shots->before.copy(area))
                    {
                        driver.Waiting("the 3D view shows the picture of before");
                        return false;
                    }
                    driver.Note("view3d " + std::to_string(area.x()) + " " + std::to_string(area.y()) + " " +
                                std::to_string(area.width()) + " " + std::to_string(area.height()) + " " +
                                shots->beforePath + " " + EditorDriver::SaveScreen(after, "fov_after"));
                    return true;
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
