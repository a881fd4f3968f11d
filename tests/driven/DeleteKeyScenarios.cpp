/*
 * Checks that Delete and Escape still reach the map after Enter was used in three ways: its
 * release sent to another program's window, Enter choosing a menu item, and Enter pressed in the
 * import's file dialog. Each scenario imports keys.map, clicks the light in the top view, taps
 * Delete and notes how many entities and selected objects remain, then exits without saving. Keys
 * go through the X server, and KeyPresses watchers parented to the application tell when the
 * editor has taken a press.
 */
#include "tests/driven/DeleteKeyScenarios.h"

#include "core/AppFiles.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/KeyPresses.h"
#include "tests/driven/MenuKeys.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <memory>
#include <string>

namespace
{
QTE_Entity* Light()
{
    return ActiveMapEntity("light");
}

uint32_t Selected()
{
    QTE_Document* document = EditorDriver::ActiveDocument();
    // No document counts as nothing selected.
    return document ? document->m_Selection.count : 0;
}

// The key tapped through the server; the step ends once the editor has taken its press.
void TapStep(EditorDriver& driver, const char* name, int qtKey, ServerKey key)
{
    // Goes with the application.
    auto* presses = new KeyPresses(qtKey);
    // A fresh watcher is made for each step and owned by the application through Qt's parent, so
    // it outlives the step's lambdas, which hold only the pointer.
    presses->setParent(qApp);
    driver.Step(
        name,
        [presses, key]
        {
            // The watcher is armed right before the tap, so the condition waits for this press.
            presses->Watch();
            TapServerKey(key);
        },
        [presses] { return presses->count() > 0; });
}

// The light clicked in the top view and Delete tapped; notes "entities N" and "selected N".
void DeleteTheClickedLight(EditorDriver& driver)
{
    driver.Step(
        "Щелчок по light",
        []
        {
            // The X server sends the keys to the window the user works in.
            EditorDriver::ActivateWindow(qteMainWindow);
            // Waiting for exactly one selected object shows that the click picked the light alone.
            ClickInTopView(Light()->BoundsCentre());
        },
        [] { return Selected() == 1; });
    TapStep(driver, "Delete", Qt::Key_Delete, ServerKey::Delete);
    driver.Step("Удалено",
                [&driver]
                {
                    driver.Note("entities " +
                                std::to_string(EditorDriver::ActiveDocument()->m_Entities.count));
                    driver.Note("selected " + std::to_string(Selected()));
                });
}

void ExitWithoutSaving(EditorDriver& driver)
{
    driver.Step(
        "Выход", [] { EditorDriver::ChooseMenuItem("miExit"); }, EditorDriver::MessageBoxShown);
    driver.Last("Не сохранять карту", [] { EditorDriver::AnswerQuestion(false); });
}
} // namespace

void DeleteAfterEnterWasLetGoInAnotherWindow(EditorDriver& driver)
{
    ImportIntoNewMap(driver, "keys.map", [] { return Light() != nullptr; });
    auto* presses = new KeyPresses(Qt::Key_Return);
    presses->setParent(qApp);
    // Shared so that the pause step can later read the press time set in this step.
    auto enterPressed = std::make_shared<QElapsedTimer>();
    driver.Step(
        "Enter",
        [presses, enterPressed]
        {
            EditorDriver::ActivateWindow(qteMainWindow);
            presses->Watch();
            enterPressed->start();
            PressServerKey(ServerKey::Return);
        },
        [presses] { return presses->count() > 0; });
    // The release is sent to another window by its id, so the editor never gets it; the step waits
    // until the main window is active again.
    driver.Step(
        "Enter отпущен в окне другой программы",
        [] { ReleaseServerKeyInAnotherWindow(ServerKey::Return, qteMainWindow->winId()); },
        [] { return qteMainWindow->isActiveWindow(); });
    // A user's next click and key come well after the release that went astray.
    driver.Step("Пауза", {}, [enterPressed] { return enterPressed->elapsed() > 1000; });
    DeleteTheClickedLight(driver);
    ExitWithoutSaving(driver);
}

void DeleteAfterEnterChoseAMenuItem(EditorDriver& driver)
{
    ImportIntoNewMap(driver, "keys.map", [] { return Light() != nullptr; });
    driver.Step(
        "Вид",
        []
        {
            EditorDriver::ActivateWindow(qteMainWindow);
            QMenuBar* bar = qteMainWindow->menuBar();
            // The click lands at the centre of the View item in the menu bar, which opens its
            // menu.
            EditorDriver::Click(bar, bar->actionGeometry(EditorDriver::MenuItem("miView")).center());
        },
        [] { return EditorDriver::MenuItem("miView")->menu()->isVisible(); });
    driver.Step(
        "Отцентровать вьюпорты, Enter",
        []
        {
            QMenu* view = EditorDriver::MenuItem("miView")->menu();
            view->setActiveAction(EditorDriver::MenuItem("miCenterViewports"));
            // The release is arranged before the press so that it follows as soon as the menu
            // takes the press, like a quick tap on the active item.
            ReleaseWhenTheMenuTakesThePress(view, ServerKey::Return, Qt::Key_Return);
            PressServerKey(ServerKey::Return);
        },
        [] { return !EditorDriver::MenuItem("miView")->menu()->isVisible(); });
    DeleteTheClickedLight(driver);
    ExitWithoutSaving(driver);
}

void DeleteAndEscapeAfterEnterInTheFileDialog(EditorDriver& driver)
{
    // The import's own steps up to its file dialog, which is answered with the keyboard here.
    OpenImportDialogOfNewMap(driver);
    driver.Step(
        "Файл keys.map, Enter",
        []
        {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            // Without the dialog's file-name line, the action does nothing and the condition keeps
            // waiting.
            if (!edit)
                return;
            EditorDriver::ActivateWindow(dialog);
            edit->setFocus();
            edit->setText(QString::fromStdString(QTE_GetAppDirectory() + "/keys.map"));
            // Focus and text are set before the press, so Return accepts the typed path.
            PressServerKey(ServerKey::Return);
        },
        [] { return Light() != nullptr && !EditorDriver::FileDialogShown(); });
    // A finger lets go of Enter once the dialog has gone.
    driver.Step("Enter отпущен", [] { ReleaseServerKey(ServerKey::Return); });
    DeleteTheClickedLight(driver);
    driver.Step(
        "Щелчок по брашу", [] { ClickInTopView(Vector(64, 64, 0)); }, [] { return Selected() > 0; });
    // Escape is tapped with the brush selected; the next step notes how many objects stay
    // selected.
    TapStep(driver, "Escape", Qt::Key_Escape, ServerKey::Escape);
    driver.Step("Выделение снято", [&driver] { driver.Note("selected " + std::to_string(Selected())); });
    ExitWithoutSaving(driver);
}
