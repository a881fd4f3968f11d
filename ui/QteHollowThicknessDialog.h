#pragma once

#include "ui/FormPlacement.h"

class QLabel;
class QPushButton;
class QSpinBox;

// The wall thickness of the Make Hollow command. The field keeps its value between showings.
class TQteHollowThicknessDialog : public QTE_CentredDialog
{
public:
    explicit TQteHollowThicknessDialog(QWidget* mainForm = nullptr);
    ~TQteHollowThicknessDialog() override;

    QLabel* lbPrompt;
    QSpinBox* seThickness;
    QPushButton* btOk;
    QPushButton* btCancel;

    // Shows the dialog modally: the thickness when the user confirmed one, otherwise 0.
    int Execute();
    void btOkClick();
    void btCancelClick();

private:
    bool m_bAccepted = false;
};

extern TQteHollowThicknessDialog* qteHollowThicknessDialog;
