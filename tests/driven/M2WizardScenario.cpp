/*
 * Drives the game configuration wizard from the first new map of a folder that has no
 * configurations. The start-up screen's new-map button brings up the question about a missing
 * configuration, and Yes opens the wizard. Each step clicks or types in the wizard and then waits
 * on its step field through AtStep, on a field's value or on a file dialog. Once the wizard is
 * done and the restart is declined, the window title, the window count and the written
 * configuration file are noted or checked.
 */
#include "tests/driven/M2WizardScenario.h"

#include "core/AppFiles.h"
#include "tests/driven/RestartSteps.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteGameConfigWizard.h"
#include "ui/QteMainWindow.h"
#include "ui/QteStartupScreen.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <string>

namespace
{
TQteGameConfigWizard* Wizard()
{
    // A hidden wizard counts as absent, so AtStep turns false once the wizard closes rather than
    // still reading its last step.
    return qteGameConfigWizard && qteGameConfigWizard->isVisible() ? qteGameConfigWizard : nullptr;
}

bool AtStep(int step)
{
    // The step field is read only when the wizard is shown.
    return Wizard() && Wizard()->step == step;
}

std::string Entries(const QComboBox* box)
{
    std::string text;
    for (int i = 0; i < box->count(); ++i)
        text += (i ? ", " : "") + box->itemText(i).toStdString();
    return text;
}
} // namespace

void M2ConfigurationThroughWizard(EditorDriver& driver)
{
    DeclineCompactLayout(driver);
    driver.Step(
        "Создать новую карту", [] { EditorDriver::Click(qteStartupScreen->btCreateNewMap); },
        EditorDriver::MessageBoxShown);
    // The question stays until the server has brought the click to it.
    driver.StepOverBox(
        "Да",
        [&driver]
        {
            driver.Expect(EditorDriver::MessageBoxText() ==
                              "Не найдено ни одной игровой конфигурации, желаете создать её прямо сейчас?",
                          "the question is \"" + EditorDriver::MessageBoxText() + "\"");
            EditorDriver::AnswerQuestion(true);
        },
        [] { return AtStep(1); });
    driver.Step(
        "Название Test",
        []
        {
            EditorDriver::Click(Wizard()->edConfigName);
            // The click first puts the focus in the name field, so the typed text lands there.
            TypeServerText("Test");
        },
        [] { return Wizard()->edConfigName->text() == "Test"; });
    driver.Step(
        "Далее", [] { EditorDriver::Click(Wizard()->btNext); }, [] { return AtStep(2); });
    driver.Step(
        "Плагины по умолчанию",
        [&driver]
        {
            // The plug-ins are only noted, not changed, so the notes show the wizard's defaults.
            driver.Note("textures " + Wizard()->cbTexturesPlugin->currentText().toStdString());
            driver.Note("export " + Wizard()->cbExporterPlugin->currentText().toStdString());
            EditorDriver::Click(Wizard()->btNext);
        },
        [] { return AtStep(3); });
    driver.Step(
        "Путь до игры", [] { EditorDriver::Click(Wizard()->btBrowseForGamePath); },
        EditorDriver::FileDialogShown);
    driver.Step(
        "Программа игры", [] { EditorDriver::AnswerFileDialog(QTE_GetAppDirectory() + "/game/hl.exe"); },
        [] { return !EditorDriver::FileDialogShown() && !Wizard()->edGamePath->text().isEmpty(); });
    driver.Step(
        "FGD файл", [] { EditorDriver::Click(Wizard()->btAddFGDFile); }, EditorDriver::FileDialogShown);
    driver.Step(
        "m2.fgd", [] { EditorDriver::AnswerFileDialog(QTE_GetAppDirectory() + "/m2.fgd"); },
        [] { return !EditorDriver::FileDialogShown() && Wizard()->lbFGDFiles->count() == 1; });
    driver.Step(
        "К шагу 5",
        [&driver]
        {
            driver.Note("game " + Wizard()->edGamePath->text().toStdString());
            // The two clicks pass step 4 without changes, and the wait is on step 5.
            EditorDriver::Click(Wizard()->btNext);
            EditorDriver::Click(Wizard()->btNext);
        },
        [] { return AtStep(5); });
    driver.Step(
        "Готово",
        [&driver]
        {
            driver.Note("point entities " + Entries(Wizard()->cbDefaultPointEntity));
            // Done is expected to bring up a question box, which DeclineRestart then answers.
            EditorDriver::Click(Wizard()->btDone);
        },
        EditorDriver::MessageBoxShown);
    // The restart is declined, and the wait holds until both the wizard and the box are gone.
    DeclineRestart(driver, [] { return !Wizard() && !EditorDriver::MessageBoxShown(); });
    driver.Step("Конфигурация записана",
                [&driver]
                {
                    driver.Note("caption " + qteMainWindow->windowTitle().toStdString());
                    driver.Note("windows " + std::to_string(EditorDriver::Windows().size()));
                    // The first configuration is expected under this file name in the configs
                    // folder.
                    driver.Expect(std::filesystem::exists(QTE_GetAppDirectory() + "/configs/config0000.cfg"),
                                  "configs/config0000.cfg is written");
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
