#include "ui/RecentFilesMenu.h"

#include "persistence/RecentFiles.h"
#include "ui/DisplayText.h"

#include <QAction>
#include <QMenu>

void QTE_FillRecentFilesMenu(QMenu* menu)
{
    menu->clear();
    for (int i = 0; i < QTE_GetMRUCount(); ++i)
    {
        QString caption = QTE_DisplayText(QTE_GetMRUPath(i));
        caption.replace('&', "&&");
        QObject::connect(menu->addAction(caption), &QAction::triggered, [i] { QTE_OpenMRU(i); });
    }
}
