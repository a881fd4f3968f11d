/*
 * Drives a map's save and close through the main window's actions with scripted prompts, and reads
 * back what the user sees. The close collects only the questions added during that one trigger,
 * with no scripted answers left.
 */
#include "tests/ui/MapModifiedMark.h"

#include "tests/support/ScriptedQuestions.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"

#include <QAction>

void SaveMapAs(TQteMainWindow& window, ScriptedQuestions& prompts, const std::string& path)
{
    prompts.savePaths.push_back(path);
    window.findChild<QAction*>("miSaveAs")->trigger();
}

std::string ShownCaption(TQteDocumentWindow& map)
{
    // The caption tick is run first, so the title reflects the map's current state and not the
    // last tick's.
    map.tmrKeysTimer();
    return map.windowTitle().toStdString();
}

std::vector<std::string> CloseQuestions(TQteMainWindow& window, ScriptedQuestions& prompts)
{
    const size_t before = prompts.questions.size();
    prompts.answers.clear();
    window.findChild<QAction*>("miCloseCurrentDoc")->trigger();
    std::vector<std::string> asked;
    for (size_t i = before; i < prompts.questions.size(); ++i)
        asked.push_back(prompts.questions[i].text);
    return asked;
}

std::string SaveChangesQuestion(const std::string& fileName)
{
    return "Сохранить изменения в Файле \"" + fileName + "\" ?";
}
