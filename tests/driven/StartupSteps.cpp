#include "tests/driven/StartupSteps.h"

#include "tests/support/EditorDriver.h"
#include "ui/QteStartupScreen.h"

bool StartupScreenShown()
{
    return EditorDriver::MainWindowReady() && qteStartupScreen && qteStartupScreen->isVisible();
}

void DeclineCompactLayout(EditorDriver& driver)
{
    driver.Step("Вопрос о компактной раскладке", {}, EditorDriver::MessageBoxShown);
    driver.Step(
        "Нет", [] { EditorDriver::AnswerQuestion(false); }, StartupScreenShown);
}
