/*
 * Provides the file list form, registered in a global pointer. Its add button opens the prompt
 * service's multi-file dialog with the filter given to Execute.
 */
#include "ui/QteSelectFilesForm.h"

#include "core/PromptService.h"

#include <QListWidget>

#include <vector>

TQteSelectFilesForm* qteSelectFilesForm = nullptr;

TQteSelectFilesForm::TQteSelectFilesForm(QWidget* mainForm)
    : QTE_NameListForm(mainForm, "qteSelectFilesForm", "Используемые файлы", 607, 397, 425, 330)
{
    qteSelectFilesForm = this;
}

TQteSelectFilesForm::~TQteSelectFilesForm()
{
    if (qteSelectFilesForm == this)
        qteSelectFilesForm = nullptr;
}

void TQteSelectFilesForm::Execute(const char* caption, const char* prompt, const char* filter)
{
    // A null filter is kept as an empty string, so btAddClick can always pass c_str().
    m_Filter = filter ? filter : "";
    ShowModally(caption, prompt);
}

void TQteSelectFilesForm::btAddClick()
{
    std::vector<std::string> files;
    // A cancelled dialog adds nothing, and an earlier list stays as it was.
    if (!QTE_GetPromptService().OpenFiles(m_Filter.c_str(), files))
        return;
    for (const std::string& file : files)
        lbFiles->addItem(QString::fromStdString(file));
}
