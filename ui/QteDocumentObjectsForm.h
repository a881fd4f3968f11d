#pragma once

#include "ui/FormPlacement.h"

class QLabel;
class QTableWidget;

// A read-only table of every object of the active document with its kind, role, bounds and group
// relations, and the document's object and selection counts; filled each time it is shown.
class TQteDocumentObjectsForm : public QTE_CentredDialog
{
public:
    static constexpr int CLIENT_WIDTH = 826;
    static constexpr int CLIENT_HEIGHT = 490;

    explicit TQteDocumentObjectsForm(QWidget* mainForm = nullptr);
    ~TQteDocumentObjectsForm() override;

    // Fills the window from the active document; without one it keeps what it showed last.
    void FormShow();

    QLabel* lbTotalObjects;
    QLabel* lbSelected;
    QTableWidget* sgDocumentObjects;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TQteDocumentObjectsForm* qteDocumentObjectsForm;
