#include "tests/driven/GameConfigScenarios.h"

#include "core/AppFiles.h"
#include "tests/driven/RestartSteps.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteAddGameConfig.h"
#include "ui/QteConfigForm.h"
#include "ui/QteGameSelectionForm.h"
#include "ui/QteMainWindow.h"
#include "ui/QteStartupScreen.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <string>

namespace
{
bool Shown(const QWidget* window)
{
    return window && window->isVisible();
}

} // namespace

void AddGameConfigInSettings(EditorDriver& driver)
{
    DeclineCompactLayout(driver);
    driver.Step(
        "Закрыть экран запуска", [] { EditorDriver::Click(qteStartupScreen->btClosewindow); },
        [] { return !qteStartupScreen || !qteStartupScreen->isVisible(); });
    driver.Step(
        "Настройки...", [] { EditorDriver::MenuItem("miConfig")->trigger(); },
        [] { return Shown(qteConfigForm); });
    driver.Step(
        "Игровые конфигурации",
        []
        {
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
            // Letters outside ASCII are typed as the keyboard sends them: no key code, the text alone.
            for (const QChar letter : QString::fromUtf8("Вторая"))
                QTest::sendKeyEvent(QTest::Click, qteAddGameConfig->edConfigName, Qt::Key_unknown,
                                    QString(letter), Qt::NoModifier);
            EditorDriver::Click(qteAddGameConfig->btOk);
        },
        [] { return !Shown(qteAddGameConfig); });
    driver.Step(
        "Закрыть настройки",
        [&driver]
        {
            driver.Note("chosen " + qteConfigForm->cbGameCfg->currentText().toStdString());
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
    driver.Last("Выход", [] { EditorDriver::MenuItem("miExit")->trigger(); });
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
            for (int i = 0; i < qteGameSelectionForm->lsbGames->count(); ++i)
                driver.Note("game " + qteGameSelectionForm->lsbGames->item(i)->text().toStdString());
            EditorDriver::Key(Qt::Key_Escape);
        },
        [] { return !Shown(qteGameSelectionForm); });
    driver.Last("Выход", [] { EditorDriver::MenuItem("miExit")->trigger(); });
}
