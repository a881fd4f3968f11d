#include "tests/driven/ImportSteps.h"

#include "core/AppFiles.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/StartupSteps.h"
#include "ui/QteStartupScreen.h"

#include <QPushButton>

namespace
{
const char* const IMPORT_ITEM = "Half-Life v.220 Map ( *.map )";
} // namespace

QTE_Entity* ActiveMapEntity(const char* className)
{
    QTE_Document* document = EditorDriver::ActiveDocument();
    if (!document)
        return nullptr;
    for (QTE_Entity* entity : document->m_Entities)
    {
        if (std::string(entity->m_szClassName) == className)
            return entity;
    }
    return nullptr;
}

void NewMapFromStartupScreen(EditorDriver& driver)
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
}

void OpenImportDialogOfNewMap(EditorDriver& driver)
{
    NewMapFromStartupScreen(driver);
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
