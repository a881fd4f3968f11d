/*
 * Exercises the settings page of game configurations: two are added, one by a name typed through
 * the X server, and that one is deleted, with its file under configs/ checked on disk before and
 * after the deletion and after the apply; a later start notes the games offered for a new map.
 * Clicks and Escape go to widgets through EditorDriver, while names are typed through the server,
 * so KeyPresses confirms the typed keys reached the application before the name field is read.
 */
#include "tests/driven/GameConfigScenarios.h"

#include "core/AppFiles.h"
#include "tests/driven/KeyPresses.h"
#include "tests/driven/RestartSteps.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteAddGameConfig.h"
#include "ui/QteConfigForm.h"
#include "ui/QteGameSelectionForm.h"
#include "ui/QteMainWindow.h"
#include "ui/QteStartupScreen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cctype>
#include <filesystem>
#include <string>

namespace
{
bool Shown(const QWidget* window)
{
    return window && window->isVisible();
}

// "Добавить" a further time, the name typed through the server into whatever has the dialog's keyboard,
// and "Ок"; notes "typed <name field's text>".
void AddGameConfigTypedThroughServer(EditorDriver& driver, const std::string& name)
{
    // Assumes the settings page is still open from the steps before.
    driver.Step(
        "Добавить ещё раз", [] { EditorDriver::Click(qteConfigForm->btAddGame); },
        [] { return Shown(qteAddGameConfig); });
    // Goes with the application; counts no more once its step is over. Qt's code of a letter's key is
    // its capital.
    auto* presses = new KeyPresses(toupper(static_cast<unsigned char>(name.back())));
    presses->setParent(qApp);
    driver.Step(
        "Имя " + name,
        [presses, name]
        {
            EditorDriver::ActivateWindow(qteAddGameConfig);
            // Watching starts before typing so no press is missed; a press of the last letter
            // marks the typing as delivered to its end.
            presses->Watch();
            TypeServerText(name);
        },
        [presses] { return presses->count() > 0; });
    driver.Step(
        "Ок",
        [&driver, presses, name]
        {
            // The filter comes off the application first, so later keys are not counted.
            qApp->removeEventFilter(presses);
            const std::string typed = qteAddGameConfig->edConfigName->text().toStdString();
            driver.Note("typed " + typed);
            driver.Expect(typed == name, "the name went into the name field");
            EditorDriver::Click(qteAddGameConfig->btOk);
        },
        [] { return !Shown(qteAddGameConfig); });
}

// The configuration list as the page shows it: "configs <entry>, <entry>, ..." and "chosen <entry>".
void NoteConfigList(EditorDriver& driver)
{
    std::string entries;
    for (int i = 0; i < qteConfigForm->cbGameCfg->count(); ++i)
        entries += (i ? ", " : "") + qteConfigForm->cbGameCfg->itemText(i).toStdString();
    driver.Note("configs " + entries);
    driver.Note("chosen " + qteConfigForm->cbGameCfg->currentText().toStdString());
}

bool ConfigFileExists(const char* name)
{
    return std::filesystem::exists(QTE_GetAppDirectory() + "/configs/" + name);
}
} // namespace

void AddGameConfigInSettings(EditorDriver& driver)
{
    DeclineCompactLayout(driver);
    CloseStartupScreen(driver);
    driver.Step(
        "Настройки...", [] { EditorDriver::ChooseMenuItem("miConfig"); },
        [] { return Shown(qteConfigForm); });
    driver.Step(
        "Игровые конфигурации",
        []
        {
            // The tab is found through its page's index, so tab order does not matter.
            QTabBar* tabs = qteConfigForm->Tabs->tabBar();
            const int page = qteConfigForm->Tabs->indexOf(qteConfigForm->tsGameConfigs);
            EditorDriver::Click(tabs, tabs->tabRect(page).center());
        },
        [] { return qteConfigForm->tsGameConfigs->isVisible(); });
    driver.Step(
        "Добавить", [] { EditorDriver::Click(qteConfigForm->btAddGame); },
        [] { return Shown(qteAddGameConfig); });
    driver.Step(
        "Имя Вторая",
        []
        {
            // Letters outside ASCII come through the keys the keyboard map lends them.
            EditorDriver::ActivateWindow(qteAddGameConfig);
            TypeServerText("Вторая");
        },
        [] { return qteAddGameConfig->edConfigName->text() == QString::fromUtf8("Вторая"); });
    driver.Step(
        "Ок: Вторая", [] { EditorDriver::Click(qteAddGameConfig->btOk); },
        [] { return !Shown(qteAddGameConfig); });
    driver.Step("Вторая добавлена", [&driver] { NoteConfigList(driver); });
    AddGameConfigTypedThroughServer(driver, "Second");
    driver.Step(
        "Удалить",
        [&driver]
        {
            // Adding Second must have written this file, or the check after deletion would prove
            // nothing.
            driver.Expect(ConfigFileExists("config0001.cfg"), "Second's configs/config0001.cfg is written");
            EditorDriver::Click(qteConfigForm->btDeleteGameCFG);
        },
        EditorDriver::MessageBoxShown);
    // The question stays until the server has brought the click to it.
    driver.StepOverBox(
        "Да", [] { EditorDriver::AnswerQuestion(true); }, [] { return !EditorDriver::MessageBoxShown(); });
    driver.Step("Second удалена",
                [&driver]
                {
                    NoteConfigList(driver);
                    // Checked before the apply: the deletion alone removes the file.
                    driver.Expect(!ConfigFileExists("config0001.cfg"), "configs/config0001.cfg is deleted");
                    EditorDriver::Click(qteConfigForm->btApplyChanges);
                });
    driver.Step(
        "Закрыть настройки",
        [&driver]
        {
            driver.Expect(!ConfigFileExists("config0001.cfg"),
                          "the apply leaves configs/config0001.cfg deleted");
            // Escape closes settings and raises the restart question DeclineRestart answers.
            EditorDriver::Key(Qt::Key_Escape);
        },
        EditorDriver::MessageBoxShown);
    DeclineRestart(driver, [] { return !Shown(qteConfigForm) && !EditorDriver::MessageBoxShown(); });
    driver.Step("Конфигурация записана",
                [&driver]
                {
                    driver.Note("caption " + qteMainWindow->windowTitle().toStdString());
                    driver.Expect(std::filesystem::exists(QTE_GetAppDirectory() + "/configs/config0000.cfg"),
                                  "configs/config0000.cfg is written");
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

void NewMapListsGameConfigs(EditorDriver& driver)
{
    // The layout question was answered at the first start.
    driver.Step("Экран запуска", {}, StartupScreenShown);
    driver.Step(
        "Создать новую карту", [] { EditorDriver::Click(qteStartupScreen->btCreateNewMap); },
        [] { return Shown(qteGameSelectionForm); });
    driver.Step(
        "Выбор игры",
        [&driver]
        {
            // Each listed game is noted before Escape cancels the choice, so no map is made.
            for (int i = 0; i < qteGameSelectionForm->lsbGames->count(); ++i)
                driver.Note("game " + qteGameSelectionForm->lsbGames->item(i)->text().toStdString());
            EditorDriver::Key(Qt::Key_Escape);
        },
        [] { return !Shown(qteGameSelectionForm); });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
