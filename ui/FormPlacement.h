#pragma once

#include <QDialog>

// Centres a form on the main window it belongs to (its parent widget) or, while there is none, on its
// screen's available area.
void QTE_CentreOnMainWindow(QWidget* form);

// A dialog of the shell, centred by QTE_CentreOnMainWindow each time it is shown.
class QTE_CentredDialog : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* event) override;
};
