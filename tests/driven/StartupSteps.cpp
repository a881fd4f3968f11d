/*
 * Step helpers that take the editor past its start-up: the compact-layout question answered No,
 * then the start-up screen closed with its own button, each step waiting on a visibility check
 * before the next one runs.
 */
#include "tests/driven/StartupSteps.h"

#include "tests/support/EditorDriver.h"
#include "ui/QteStartupScreen.h"

#include <QPushButton>

bool StartupScreenShown()
{
    return EditorDriver::MainWindowReady() && qteStartupScreen && qteStartupScreen->isVisible();
}

void DeclineCompactLayout(EditorDriver& driver)
{
    driver.Step("Вопрос о компактной раскладке", {}, EditorDriver::MessageBoxShown);
    // The question stays until the server has brought the click to it.
    driver.StepOverBox(
        "Нет", [] { EditorDriver::AnswerQuestion(false); }, StartupScreenShown);
}

void CloseStartupScreen(EditorDriver& driver)
{
    // Done once the screen object is gone or merely hidden.
    driver.Step(
        "Закрыть экран запуска", [] { EditorDriver::Click(qteStartupScreen->btClosewindow); },
        [] { return !qteStartupScreen || !qteStartupScreen->isVisible(); });
}
