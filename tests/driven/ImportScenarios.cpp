/*
 * Imports an RMF and then a VMF map through the Import submenu, checking each time that the
 * progress window has closed and noting the brush count.
 */
#include "tests/driven/ImportScenarios.h"

#include "document/Document.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"
#include "ui/QteProgressForm.h"
#include "views/DocumentWindow.h"

#include <QAction>

#include <string>

namespace
{
// The active window shows the named map, with brushes.
bool MapShown(const char* caption)
{
    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
    // The caption must match the file name and the map must hold a brush, so an empty import never
    // ends the step.
    return window && EditorDriver::Caption(window) == caption && window->m_pDocument->m_iBrushCount > 0;
}

void ImportAndCheckProgress(EditorDriver& driver, const char* item, const char* file)
{
    driver.Step(
        std::string("Импорт > ") + item, [&driver, item] { driver.ChooseSubmenuItem("miImport", item); },
        EditorDriver::FileDialogShown);
    driver.Step(
        std::string("Файл ") + file, [file] { EditorDriver::AnswerFileDialog(file); },
        [file] { return !EditorDriver::FileDialogShown() && MapShown(file); });
    driver.Step(std::string("Прогресс закрыт после ") + file,
                [&driver, file]
                {
                    // The progress form must exist and be hidden once the map shows.
                    driver.Expect(qteProgressForm && !qteProgressForm->isVisible(),
                                  std::string("the progress window is still shown over ") + file);
                    driver.Note(std::string("brushes ") + file + " " +
                                std::to_string(EditorDriver::ActiveDocument()->m_iBrushCount));
                });
}
} // namespace

void ImportRmfAndVmf(EditorDriver& driver)
{
    DeclineCompactLayout(driver);
    CloseStartupScreen(driver);
    ImportAndCheckProgress(driver, "VHE Rich Map File ( *.rmf )", "room.rmf");
    ImportAndCheckProgress(driver, "HL2 Valve Map File (*.vmf, только браши и сущности)", "room.vmf");
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
