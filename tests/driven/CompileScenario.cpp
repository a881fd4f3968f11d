/*
 * Drives a map compile in two runs of the editor. The first run imports source.map, saves it as
 * room.tqm, compiles it with F9 and Поехали!, notes the external output and the compile window's
 * status line, and then re-imports the written room.map to count its brushes. The second run
 * starts with room.tqm from the command line, sends keys and clicks through the X server, and
 * answers any question the compile asks. The end of a compile is judged from the external output
 * page, whose text must end with a newline; in the first run, its last line must also start with
 * the finished or aborted phrase.
 */
#include "tests/driven/CompileScenario.h"

#include "core/AppFiles.h"
#include "document/Document.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"
#include "ui/QteMapCompileWindow.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace
{
const char* const IMPORT_ITEM = "Half-Life v.220 Map ( *.map )";

bool MapShown(const char* caption)
{
    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
    // A map counts as shown once the active window carries its name and its document has at least
    // one brush.
    return window && EditorDriver::Caption(window) == caption && window->m_pDocument->m_iBrushCount > 0;
}

std::string ExternalOutput()
{
    // The output is empty before the main window exists.
    return qteMainWindow ? qteMainWindow->reExternalIOConsole->toPlainText().toStdString() : std::string();
}

// The output ends with the line that tells how the compile ended.
bool CompileEnded()
{
    const std::string output = ExternalOutput();
    // The search starts before the final character so that a trailing newline is skipped: for
    // "a\nКомпиляция завершена в 5\n" it finds the newline after a, and the last line is taken
    // with its own newline. With no earlier newline, the whole output is treated as the line.
    const size_t last = output.rfind('\n', output.size() >= 2 ? output.size() - 2 : 0);
    const std::string line = output.substr(last == std::string::npos ? 0 : last + 1);
    // rfind with position 0 only checks for a prefix.
    return !output.empty() && output.back() == '\n' &&
           (line.rfind("Компиляция завершена в ", 0) == 0 || line.rfind("Компиляция прервана в ", 0) == 0);
}

// Each line of the external output page: "output <line>".
void NoteOutput(EditorDriver& driver)
{
    const std::string output = ExternalOutput();
    for (size_t start = 0, end = 0; start < output.size(); start = end + 1)
    {
        // A missing newline gives npos, which is clipped to the size, so a last line without a
        // newline is noted too; a trailing newline ends the loop without an empty line.
        end = std::min(output.find('\n', start), output.size());
        driver.Note("output " + output.substr(start, end - start));
    }
}

// The compile window shows, with the line under its commands drawn on the screen: the line is noted.
bool CompileStateNoted(EditorDriver& driver)
{
    // This function serves as a step condition and notes only on the call that returns true, so
    // the line is noted once.
    if (!qteMapCompileWindow->isVisible() ||
        !EditorDriver::ShownAsPainted(EditorDriver::Screen(), qteMapCompileWindow->lbCompileState))
        return false;
    driver.Note("state " + qteMapCompileWindow->lbCompileState->text().toStdString());
    return true;
}

QPoint CentreOnScreen(QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}
} // namespace

void CompileMapInEditor(EditorDriver& driver)
{
    DeclineCompactLayout(driver);
    CloseStartupScreen(driver);
    driver.Step(
        "Импорт source.map", [&driver] { driver.ChooseSubmenuItem("miImport", IMPORT_ITEM); },
        EditorDriver::FileDialogShown);
    driver.Step(
        "Файл source.map", [] { EditorDriver::AnswerFileDialog("source.map"); },
        [] { return !EditorDriver::FileDialogShown() && MapShown("source.map"); });
    driver.Step(
        "Сохранить как", [] { EditorDriver::ChooseMenuItem("miSaveAs"); }, EditorDriver::FileDialogShown);
    driver.Step(
        "Файл room.tqm", [] { EditorDriver::AnswerFileDialog(QTE_GetAppDirectory() + "/room.tqm"); },
        [] { return !EditorDriver::FileDialogShown() && MapShown("room.tqm"); });
    driver.Step(
        "F9", [] { EditorDriver::Key(Qt::Key_F9); },
        [] { return qteMapCompileWindow && qteMapCompileWindow->isVisible(); });
    driver.Step(
        "Поехали!", [] { EditorDriver::Click(qteMapCompileWindow->btGO); },
        [&driver]
        {
            // Each wait reports the page's current text, so a stalled compile shows how far it
            // got.
            driver.Waiting("the external output page holds: " + ExternalOutput());
            return CompileEnded();
        });
    driver.Step("Вывод компиляторов",
                [&driver]
                {
                    // The compile window must have closed itself by the end of the compile.
                    driver.Expect(!qteMapCompileWindow->isVisible(), "the compile window is still shown");
                    NoteOutput(driver);
                });
    driver.Step(
        "F9 после компиляции", [] { EditorDriver::Key(Qt::Key_F9); },
        [&driver] { return CompileStateNoted(driver); });
    driver.Step(
        "Отмена", [] { EditorDriver::Click(qteMapCompileWindow->btCancel); },
        [] { return !qteMapCompileWindow->isVisible(); });
    driver.Step(
        "Импорт room.map", [&driver] { driver.ChooseSubmenuItem("miImport", IMPORT_ITEM); },
        EditorDriver::FileDialogShown);
    driver.Step(
        "Файл room.map", [] { EditorDriver::AnswerFileDialog("room.map"); },
        [] { return !EditorDriver::FileDialogShown() && MapShown("room.map"); });
    driver.Step("Браши room.map",
                [&driver] {
                    driver.Note("brushes room.map " +
                                std::to_string(EditorDriver::ActiveDocument()->m_iBrushCount));
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

void CompileMapAfterRestart(EditorDriver& driver)
{
    driver.Step("Карта из командной строки", {},
                [] { return EditorDriver::MainWindowReady() && MapShown("room.tqm"); });
    driver.Step(
        "F9",
        []
        {
            EditorDriver::ActivateWindow(qteMainWindow);
            TapServerChord({"F9"});
        },
        [] { return qteMapCompileWindow && qteMapCompileWindow->isVisible(); });
    driver.Step("Окно компиляции на экране", {},
                []
                { return EditorDriver::ShownAsPainted(EditorDriver::Screen(), qteMapCompileWindow->btGO); });
    // The compile runs inside the click, or asks first.
    driver.Step(
        "Поехали!", [] { ClickServerButton(CentreOnScreen(qteMapCompileWindow->btGO)); },
        [&driver]
        {
            driver.Waiting("the external output page holds: " + ExternalOutput());
            // A question box may show before any output does.
            return EditorDriver::MessageBoxShown() || ExternalOutput().ends_with('\n');
        });
    // The question stays until the server has brought the key to it.
    driver.StepOverBox(
        "Enter на вопросе",
        [&driver]
        {
            // Without a question, the step does nothing and only waits for the output to end.
            if (!EditorDriver::MessageBoxShown())
                return;
            driver.Note("question " + EditorDriver::MessageBoxText());
            // The box is activated so that the Return sent through the server reaches it.
            EditorDriver::ActivateWindow(QApplication::activeModalWidget());
            TapServerKey(ServerKey::Return);
        },
        [] { return !EditorDriver::MessageBoxShown() && ExternalOutput().ends_with('\n'); });
    driver.Step("Вывод", [&driver] { NoteOutput(driver); });
    driver.Step(
        "Строка под командами",
        []
        {
            // F9 is sent only when the compile closed the window; if the window stayed open, the
            // condition notes its line directly.
            if (qteMapCompileWindow->isVisible())
                return;
            EditorDriver::ActivateWindow(qteMainWindow);
            TapServerChord({"F9"});
        },
        [&driver] { return CompileStateNoted(driver); });
    driver.Step(
        "Отмена", [] { ClickServerButton(CentreOnScreen(qteMapCompileWindow->btCancel)); },
        [] { return !qteMapCompileWindow->isVisible(); });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
