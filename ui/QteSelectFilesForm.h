#pragma once

#include "ui/NameListForm.h"

#include <string>

// The list of files a plug-in keeps (its texture packs), edited on its behalf.
class TQteSelectFilesForm : public QTE_NameListForm
{
public:
    explicit TQteSelectFilesForm(QWidget* mainForm = nullptr);
    ~TQteSelectFilesForm() override;

    // The filter is the add dialog's, "description|pattern".
    void Execute(const char* caption, const char* prompt, const char* filter);

protected:
    // The open dialog for several existing files; each chosen one is appended in the dialog's order.
    void btAddClick() override;

private:
    std::string m_Filter;
};

extern TQteSelectFilesForm* qteSelectFilesForm;
