#include "ui/FgdListEntry.h"

#include "core/PromptService.h"

#include <QListWidget>

bool QTE_AddFgdToList(QListWidget& list, const std::string& path)
{
    const QString file = QString::fromStdString(path);
    // Exact comparison: on Linux two spellings of a name are two files.
    if (!list.findItems(file, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
    {
        const std::string text = "Файл " + path + " уже есть в списке FGD файлов.";
        QTE_GetPromptService().ShowMessage(text.c_str(), "Предупреждение", QTE_PromptService::ICON_WARNING);
        return false;
    }
    list.addItem(file);
    return true;
}
