#include "tests/driven/ImportSteps.h"

#include "core/AppFiles.h"
#include "tests/driven/StartupSteps.h"
#include "ui/QteStartupScreen.h"

#include <QPushButton>

namespace
{
const char* const IMPORT_ITEM = "Half-Life v.220 Map ( *.map )";
} // namespace

void OpenImportDialogOfNewMap(EditorDriver& driver)
{
    driver.Step("Стартовый экран", {},
                [] { return EditorDriver::MessageBoxShown() || StartupScreenShown(); });
    driver.Step(
        "Без компактной раскладки",
        []
        {
            if (EditorDriver::MessageBoxShown())
                EditorDriver::AnswerQuestion(false);
        },
        StartupScreenShown);
    driver.Step(
        "Создать новую карту", [] { EditorDriver::Click(qteStartupScreen->btCreateNewMap); },
        [] { return EditorDriver::ActiveWindow() && !qteStartupScreen->isVisible(); });
    driver.Step(
        std::string("Импорт > ") + IMPORT_ITEM,
        [&driver] { driver.ChooseSubmenuItem("miImport", IMPORT_ITEM); }, EditorDriver::FileDialogShown);
}

void ImportIntoNewMap(EditorDriver& driver, const std::string& mapName, EditorDriver::State imported)
{
    OpenImportDialogOfNewMap(driver);
    driver.Step(
        "Файл " + mapName,
        [mapName] { EditorDriver::AnswerFileDialog(QTE_GetAppDirectory() + "/" + mapName); },
        std::move(imported));
}
