#include "tests/driven/UpdateScenarios.h"

#include "document/Document.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteUpdatesWindow.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QPushButton>
#include <QStatusBar>

#include <string>

namespace
{
const char IMPORT_ITEM[] = "VHE Rich Map File ( *.rmf )";

bool MessageShown(const char* text)
{
    return EditorDriver::MessageBoxShown() && EditorDriver::MessageBoxText() == text;
}

bool RoomShown()
{
    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
    return !EditorDriver::FileDialogShown() && window && EditorDriver::Caption(window) == "room.rmf" &&
           window->m_pDocument->m_iBrushCount > 0;
}

bool CheckDone()
{
    return qteUpdatesWindow && !qteUpdatesWindow->WorkerRunning() &&
           qteUpdatesWindow->Status->currentMessage() == "Все ок";
}
} // namespace

void UpdateDownloadAndRestart(EditorDriver& driver)
{
    driver.Step("Предложение обновиться", {},
                [] { return MessageShown("Доступны обновления редактора, произвести их загрузку?"); });
    // Each box stays until the server has brought the click or the key to it.
    driver.StepOverBox(
        "Да", [] { EditorDriver::AnswerQuestion(true); },
        [] { return MessageShown("Обновление завершено!"); });
    driver.StepOverBox(
        "ОК", [] { EditorDriver::Key(Qt::Key_Return); },
        [] { return !EditorDriver::MessageBoxShown() && qteUpdatesWindow->isVisible(); });
    driver.Step(
        "Импорт > room.rmf", [&driver] { driver.ChooseSubmenuItem("miImport", IMPORT_ITEM); },
        EditorDriver::FileDialogShown);
    driver.Step(
        "Файл room.rmf", [] { EditorDriver::AnswerFileDialog("room.rmf"); }, RoomShown);
    // An import is not a change; the room stands for a map edited since (the edit itself is not this
    // scenario's subject).
    driver.Step("Правка карты", [] { EditorDriver::ActiveDocument()->MarkModified(); });
    driver.Step(
        "Перезапустить", [] { EditorDriver::Click(qteUpdatesWindow->btRestart); },
        EditorDriver::MessageBoxShown);
    driver.StepOverBox(
        "Отмена",
        [&driver]
        {
            driver.Note("asked " + EditorDriver::MessageBoxText());
            EditorDriver::Key(Qt::Key_Escape);
        },
        [] { return !EditorDriver::MessageBoxShown(); });
    driver.Step(
        "Перезапустить снова",
        [&driver]
        {
            driver.Note("still running");
            EditorDriver::Click(qteUpdatesWindow->btRestart);
        },
        EditorDriver::MessageBoxShown);
    // The map is let go; the editor ends through its shutdown and hands over to the updater.
    driver.Last("Нет", [] { EditorDriver::AnswerQuestion(false); });
}

void UpdateNothingNew(EditorDriver& driver)
{
    driver.Step("Проверка обновлений", {}, [] { return EditorDriver::MainWindowReady() && CheckDone(); });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
