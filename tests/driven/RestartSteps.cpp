#include "tests/driven/RestartSteps.h"

void DeclineRestart(EditorDriver& driver, EditorDriver::State until)
{
    // The question stays until the server has brought the click to it.
    driver.StepOverBox(
        "Не перезапускать",
        [&driver]
        {
            driver.Expect(EditorDriver::MessageBoxText() == "Для вступления настроек в силу, необходимо "
                                                            "перезапустить редактор. Сделать это сейчас?",
                          "the question is \"" + EditorDriver::MessageBoxText() + "\"");
            EditorDriver::AnswerQuestion(false);
        },
        std::move(until));
}
