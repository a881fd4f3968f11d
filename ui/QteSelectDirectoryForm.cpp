/*
 * Registers the folder list form in a global pointer and fills its list through the folder
 * browser.
 */
#include "ui/QteSelectDirectoryForm.h"

#include "core/PromptService.h"

#include <QListWidget>

TQteSelectDirectoryForm* qteSelectDirectoryForm = nullptr;

TQteSelectDirectoryForm::TQteSelectDirectoryForm(QWidget* mainForm)
    : QTE_NameListForm(mainForm, "qteSelectDirectoryForm", "Используемые директории", 613, 399, 480, 330)
{
    qteSelectDirectoryForm = this;
}

TQteSelectDirectoryForm::~TQteSelectDirectoryForm()
{
    // Cleared only while this form is still the registered one, so a newer instance stays
    // reachable.
    if (qteSelectDirectoryForm == this)
        qteSelectDirectoryForm = nullptr;
}

void TQteSelectDirectoryForm::btAddClick()
{
    std::string folder;
    // A cancelled browser adds nothing.
    if (QTE_GetPromptService().SelectFolder("Выберите каталог", folder))
        lbFiles->addItem(QString::fromStdString(folder));
}
