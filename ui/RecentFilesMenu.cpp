/*
 * Builds the recent-files submenu from the MRU list. When reopening an entry fails, the question
 * about dropping it is deferred until the triggering item's own handling has finished.
 */
#include "ui/RecentFilesMenu.h"

#include "core/PromptService.h"
#include "persistence/RecentFiles.h"
#include "ui/DisplayText.h"

#include <QAction>
#include <QMenu>

#include <filesystem>
#include <string>
#include <system_error>

bool QTE_OfferToDropMissingRecentFile(const std::string& path)
{
    // The error-code overload does not throw; an error counts as a missing file, as does a path
    // that is a directory.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return false;
    const std::string question = "Файл не найден - возможно, он был удален, переименован или перемещен:\n" +
                                 path + "\nУбрать его из списка последних файлов?";
    if (QTE_GetPromptService().AskQuestion(question.c_str(), "Ошибка"))
        QTE_RemoveMRU(path.c_str());
    return true;
}

void QTE_FillRecentFilesMenu(QMenu* menu)
{
    menu->clear();
    for (int i = 0; i < QTE_GetMRUCount(); ++i)
    {
        QString caption = QTE_DisplayText(QTE_GetMRUPath(i));
        caption.replace('&', "&&");
        // Captured by value, so the queued question still has the path after the menu and the list
        // have changed.
        const std::string path = QTE_GetMRUPath(i);
        QObject::connect(menu->addAction(caption), &QAction::triggered,
                         [menu, i, path]
                         {
                             // After the item's own handling: dropping the entry rebuilds the menu,
                             // which deletes the item.
                             if (!QTE_OpenMRU(i))
                                 QMetaObject::invokeMethod(
                                     menu, [path] { QTE_OfferToDropMissingRecentFile(path); },
                                     Qt::QueuedConnection);
                         });
    }
}
