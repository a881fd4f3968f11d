/*
 * Shared steps and lookups for the driven scenarios. The lookups read whichever document
 * EditorDriver::ActiveDocument returns at the time of the call. The step helpers pair an action
 * with a state for EditorDriver::Step to wait on. The step helpers nest: ImportIntoNewMap runs
 * OpenImportDialogOfNewMap, which runs NewMapFromStartupScreen first, so a caller using any of
 * them must begin with the start-up screen (or its question) due. MainWindowChord and
 * EscapeFromPropertiesWindow first activate the window that is to receive the keys.
 */
#include "tests/driven/ImportSteps.h"

#include "core/AppFiles.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/StartupSteps.h"
#include "ui/QteMainWindow.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QteStartupScreen.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

namespace
{
// Given to ChooseSubmenuItem as the item to pick and also put into the step's name.
const char* const IMPORT_ITEM = "Half-Life v.220 Map ( *.map )";
} // namespace

QTE_Entity* ActiveMapEntity(const char* className)
{
    QTE_Document* document = EditorDriver::ActiveDocument();
    if (!document)
        return nullptr;
    for (QTE_Entity* entity : document->m_Entities)
    {
        // Going through std::string compares the texts, not the pointers; the first match in list
        // order wins, so a later entity of the same class is never returned.
        if (std::string(entity->m_szClassName) == className)
            return entity;
    }
    return nullptr;
}

QTE_BrushObject* ActiveMapBrush()
{
    QTE_Document* document = EditorDriver::ActiveDocument();
    if (!document)
        return nullptr;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        // Classify is the only check before the static_cast, so the cast rests on SO_BRUSH marking
        // brush objects.
        if (object->Classify() == SO_BRUSH)
            return static_cast<QTE_BrushObject*>(object);
    }
    return nullptr;
}

void ClickInTopView(const Vector& world)
{
    QTE_Viewport& top = *EditorDriver::ActiveWindow()->m_pViewports[QTE_Viewport::VIEW_XY];
    // The same point is given as both corners, so the rectangle shrinks to the point;
    // mapFromGlobal then turns its global top-left into panel coordinates for the click.
    const QRect rect = EditorDriver::BoxOnScreen(top, &world.x, &world.x);
    EditorDriver::Click(top.m_pPanel, top.m_pPanel->mapFromGlobal(rect.topLeft()));
}

void SaveMapAs(EditorDriver& driver, const std::string& name)
{
    driver.Step(
        "Сохранить как", [] { EditorDriver::ChooseMenuItem("miSaveAs"); }, EditorDriver::FileDialogShown);
    driver.Step(
        "Файл " + name, [name] { EditorDriver::AnswerFileDialog(QTE_GetAppDirectory() + "/" + name); },
        []
        {
            // Both must hold: the dialog gone and the document back at DOC_UNMODIFIED, which marks
            // the save as finished rather than only the dialog as closed.
            return !EditorDriver::FileDialogShown() &&
                   EditorDriver::ActiveDocument()->m_iModified == DOC_UNMODIFIED;
        });
}

std::string HistoryListText()
{
    std::string entries;
    QListWidget* list = qteMainWindow->lbHistoryActionList;
    for (int row = 0; row < list->count(); ++row)
        entries += (row ? "|" : "") + list->item(row)->text().toStdString();
    return entries;
}

void NewMapFromStartupScreen(EditorDriver& driver)
{
    driver.Step("Стартовый экран", {},
                [] { return EditorDriver::MessageBoxShown() || StartupScreenShown(); });
    // The question stays until the server has brought the click to it.
    driver.StepOverBox(
        "Без компактной раскладки",
        []
        {
            // The box is answered only if it is up, so the same step also serves starts that never
            // ask the question and go straight to the start-up screen.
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

void MainWindowChord(EditorDriver& driver, const char* name, std::vector<const char*> keys,
                     EditorDriver::State until)
{
    driver.Step(
        name,
        [keys]
        {
            EditorDriver::ActivateWindow(qteMainWindow);
            // Activating first makes the main window the one the server's keys reach, whatever
            // window had focus before.
            TapServerChord(keys);
        },
        std::move(until));
}

void EscapeFromPropertiesWindow(EditorDriver& driver)
{
    driver.Step(
        "Escape",
        []
        {
            EditorDriver::ActivateWindow(qteObjectPropsWnd);
            TapServerChord({"Escape"});
        },
        [] { return !qteObjectPropsWnd->isVisible(); });
}
