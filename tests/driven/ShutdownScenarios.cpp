/*
 * Drives the editor through every form and through its ways of ending: each scenario is a run of
 * driver steps, each an action paired with a condition checked before the run moves on. EveryForm
 * is the shared core. It imports the prepared map, runs the object-property scenarios, opens and
 * closes each form in its table, dismisses the compile window's message and saves as forms.tqm.
 * The public scenarios end the run in different ways: the Exit menu item, the updates window's
 * restart after an accepted update, or a signal sent while a modal window waits. The forms and the
 * main window are read through the application's global pointers each time a step runs.
 */
#include "tests/driven/ShutdownScenarios.h"

#include "core/AppFiles.h"
#include "document/Document.h"
#include "tests/driven/ObjectPropsScenarios.h"
#include "tests/support/EditorDriver.h"
#include "tests/support/RenderGameFolder.h"
#include "ui/QteAboutWindow.h"
#include "ui/QteConfigForm.h"
#include "ui/QteConsole.h"
#include "ui/QteDocumentObjectsForm.h"
#include "ui/QteEntityGraphEditor.h"
#include "ui/QteInsertObjectForm.h"
#include "ui/QteMainWindow.h"
#include "ui/QteMapCompileWindow.h"
#include "ui/QteMapStatsForm.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteScriptEditor.h"
#include "ui/QteSoundBrowser.h"
#include "ui/QteStartupScreen.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"
#include "ui/QteTexturesBrowser.h"
#include "ui/QteUpdatesWindow.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <csignal>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace
{
// Matched against the import submenu's entries by ChooseSubmenuItem, and also put into the step's
// name.
const char IMPORT_ITEM[] = "Half-Life v.220 Map ( *.map )";

// One row of the table EveryForm walks: how the user opens a form and how the test finds it again.
struct Form
{
    // Put into the step names "Открыть: …" and "Закрыть: …".
    const char* name;
    // What the user does to open it.
    std::function<void()> open;
    // Called each time a condition is checked, not when the table is built, so it reads the global
    // pointer's value at that moment; a null result counts as not shown.
    std::function<QWidget*()> window;
};

// Captures only the pointer, so the name must outlive the step; every caller passes a string
// literal.
std::function<void()> MenuItem(const char* name)
{
    return [name] { EditorDriver::ChooseMenuItem(name); };
}

std::function<void()> Button(const char* name)
{
    // The button is looked up by object name among the main window's children each time the action
    // runs.
    return [name] { EditorDriver::Click(qteMainWindow->findChild<QWidget*>(name)); };
}

bool Shown(QWidget* window)
{
    // A null window reads as not shown, so a form that was never created passes a close check.
    return window && window->isVisible();
}

// Opened, then closed as its title bar's close button closes it; a modal one runs the next step inside its
// own loop, which the close ends.
void OpenAndClose(EditorDriver& driver, const Form& form)
{
    // A copy of the getter, so the lambdas below hold their own copy and do not depend on the Form
    // they were built from.
    const std::function<QWidget*()> window = form.window;
    driver.Step(std::string("Открыть: ") + form.name, form.open, [window] { return Shown(window()); });
    // The close must hide the window without raising a message box; a close that stops on a
    // question does not pass.
    driver.Step(
        std::string("Закрыть: ") + form.name, [window] { EditorDriver::CloseWindow(window()); },
        [window] { return !Shown(window()) && !EditorDriver::MessageBoxShown(); });
}

void ImportRenderMap(EditorDriver& driver)
{
    // The first step only opens the file dialog; the second answers it with a path in the
    // application directory.
    driver.Step(
        std::string("Импорт > ") + IMPORT_ITEM,
        [&driver] { driver.ChooseSubmenuItem("miImport", IMPORT_ITEM); }, EditorDriver::FileDialogShown);
    driver.Step(
        std::string("Файл ") + RenderGame::MAP_NAME,
        [] { EditorDriver::AnswerFileDialog(QTE_GetAppDirectory() + "/" + RenderGame::MAP_NAME); },
        [] { return !EditorDriver::FileDialogShown() && RenderModelEntity() != nullptr; });
}

// The signal goes to the editor's process, as a desktop's logout or the terminal sends it.
void EndBySignal(EditorDriver& driver, int signal, const char* name)
{
    // getpid makes kill target the editor's own process. Last marks the final step, so nothing is
    // checked after the signal.
    driver.Last(name, [signal] { kill(getpid(), signal); });
}

// Stricter than Shown: the window must also be the one running the current modal loop.
bool ModalShown(QWidget* window)
{
    return window && window->isVisible() && QApplication::activeModalWidget() == window;
}

void EveryForm(EditorDriver& driver)
{
    // The import's condition waits for the model entity, so the property and browser scenarios
    // that follow start with it in the map.
    ImportRenderMap(driver);
    ModelEntityProperties(driver);
    ChooseModelInBrowser(driver);
    PlaySoundsAndBrowse(driver);
    // The sound browser is closed with its Cancel button before the properties window it was
    // reached from.
    driver.Step(
        "Закрыть обзор звуков", [] { EditorDriver::Click(qteSoundBrowser->btCancel); },
        [] { return !qteSoundBrowser->isVisible(); });
    driver.Step(
        "Закрыть свойства объекта", [] { EditorDriver::CloseWindow(qteObjectPropsWnd); },
        [] { return !qteObjectPropsWnd->isVisible(); });

    // Opened and closed in this order, each through OpenAndClose.
    const Form forms[] = {
        {"О программе", MenuItem("miAbout"), [] { return qteAboutWindow; }},
        {"Статистика", MenuItem("miMapStats"), [] { return qteMapStatsForm; }},
        {"Объекты документа", MenuItem("miDocumentObjects"), [] { return qteDocumentObjectsForm; }},
        {"Вставить объект", MenuItem("miInsertObject"), [] { return qteInsertObjectForm; }},
        {"Редактор скриптов", MenuItem("miScriptEditor"), [] { return qteScriptEditor; }},
        {"Настройки", MenuItem("miConfig"), [] { return qteConfigForm; }},
        {"Обновления", MenuItem("miUpdate"), [] { return qteUpdatesWindow; }},
        {"Обзор текстур", Button("btBrowse"), [] { return qteTexturesBrowser; }},
        {"Замена текстур", Button("btReplace"), [] { return qteReplaceTextureForm; }},
        {"Наложение текстуры", Button("btTextureTool"), [] { return qteTextureApplication; }},
        {"Пути", Button("btPathTool"), [] { return qteEntityGraphEditor; }},
        {"Ландшафт", Button("btTerrainTool"), [] { return qteTerrainEditor; }},
        // The console key, typed in a view: a click in an empty corner of the side view gives it the
        // keyboard.
        {"Консоль",
         []
         {
             // The side view's panel; its bottom right corner is clicked below.
             QWidget* side = EditorDriver::ActiveWindow()->m_pPanels[QTE_Viewport::VIEW_YZ];
             // Away from the caption at the top left, whose click opens the view's menu.
             EditorDriver::Click(side, QPoint(side->width() - 5, side->height() - 5));
             EditorDriver::Key(Qt::Key_QuoteLeft);
         },
         [] { return qteConsole; }},
    };
    for (const Form& form : forms)
        OpenAndClose(driver, form);
    // The game has no exporter for its compilers: the compile window says so and closes.
    driver.Step("Открыть: Компиляция", MenuItem("miCompile"), EditorDriver::MessageBoxShown);
    // The box stays until the server has brought the click to it.
    driver.StepOverBox(
        "Ок: Компиляция",
        [&driver]
        {
            // Expect carries the text actually shown, so a different message is noted with its
            // wording.
            driver.Expect(EditorDriver::MessageBoxText().find("не выбран экспортер карт") !=
                              std::string::npos,
                          "the message is \"" + EditorDriver::MessageBoxText() + "\"");
            // Only a QMessageBox gets the Ok click; any other modal widget leaves the condition
            // unmet.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                EditorDriver::Click(box->button(QMessageBox::Ok));
        },
        [] { return !EditorDriver::MessageBoxShown() && !Shown(qteMapCompileWindow); });
    // An action with no condition: the selection tool is chosen before the save.
    driver.Step("Выделение", Button("btSelectionTool"));

    driver.Step("Сохранить как", MenuItem("miSaveAs"), EditorDriver::FileDialogShown);
    driver.Step(
        "Имя forms", [] { EditorDriver::AnswerFileDialog("forms"); },
        []
        {
            QTE_Document* document = EditorDriver::ActiveDocument();
            // "forms" is typed without an extension, yet the check looks for forms.tqm; it also
            // requires the document to read as unmodified.
            return !EditorDriver::FileDialogShown() && document && document->m_iModified == DOC_UNMODIFIED &&
                   std::filesystem::exists(QTE_GetAppDirectory() + "/forms.tqm");
        });
}
} // namespace

void EveryFormThenExit(EditorDriver& driver)
{
    EveryForm(driver);
    driver.Last("Выход", MenuItem("miExit"));
}

void EveryFormThenUpdateRestart(EditorDriver& driver)
{
    // No action: the step only waits for the update offer, whose text must match exactly.
    driver.Step("Предложение обновиться", {},
                []
                {
                    return EditorDriver::MessageBoxShown() &&
                           EditorDriver::MessageBoxText() ==
                               "Доступны обновления редактора, произвести их загрузку?";
                });
    // Each box stays until the server has brought the click or the key to it.
    driver.StepOverBox(
        "Да", [] { EditorDriver::AnswerQuestion(true); },
        [] {
            return EditorDriver::MessageBoxShown() &&
                   EditorDriver::MessageBoxText() == "Обновление завершено!";
        });
    // Return dismisses the completion box; the updates window must still be shown behind it.
    driver.StepOverBox(
        "ОК", [] { EditorDriver::Key(Qt::Key_Return); },
        [] { return !EditorDriver::MessageBoxShown() && qteUpdatesWindow->isVisible(); });
    driver.Step(
        "Закрыть обновления", [] { EditorDriver::CloseWindow(qteUpdatesWindow); },
        [] { return !qteUpdatesWindow->isVisible(); });
    // The same forms as in EveryFormThenExit, run after the update; the updates window is then
    // reopened for its restart button.
    EveryForm(driver);
    driver.Step("Обновления", MenuItem("miUpdate"), [] { return qteUpdatesWindow->isVisible(); });
    driver.Last("Перезапустить", [] { EditorDriver::Click(qteUpdatesWindow->btRestart); });
}

void SignalAtCompactLayoutQuestion(EditorDriver& driver)
{
    driver.Step("Вопрос о компактной раскладке", {},
                []
                {
                    // Only the box's text is compared, with no MessageBoxShown check.
                    return EditorDriver::MessageBoxText() == "Использовать автоматическое включение "
                                                             "компактной раскладки интерфейса при "
                                                             "необходимости?";
                });
    EndBySignal(driver, SIGINT, "SIGINT");
}

void SignalAtStartupScreen(EditorDriver& driver)
{
    driver.Step("Стартовый экран", {}, [] { return ModalShown(qteStartupScreen); });
    EndBySignal(driver, SIGTERM, "SIGTERM");
}

void SignalInSettings(EditorDriver& driver)
{
    // Waits for the main window before its menu is used.
    driver.Step("Главное окно", {}, EditorDriver::MainWindowReady);
    driver.Step("Настройки", MenuItem("miConfig"), [] { return ModalShown(qteConfigForm); });
    EndBySignal(driver, SIGTERM, "SIGTERM");
}
