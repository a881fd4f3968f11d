#pragma once

#include "ui/NameListForm.h"

// The list of folders a plug-in keeps (its texture folders), edited on its behalf.
class TQteSelectDirectoryForm : public QTE_NameListForm
{
public:
    explicit TQteSelectDirectoryForm(QWidget* mainForm = nullptr);
    ~TQteSelectDirectoryForm() override;

    void Execute(const char* caption, const char* prompt) { ShowModally(caption, prompt); }

protected:
    // The folder browser; a chosen folder is appended, duplicates too.
    void btAddClick() override;
};

extern TQteSelectDirectoryForm* qteSelectDirectoryForm;
