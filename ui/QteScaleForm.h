#pragma once

#include "ui/FormPlacement.h"

class QDoubleSpinBox;
class QPushButton;

// The vertex tool's scale factor: while it is shown, the selected vertices of the selected brushes
// preview the factor about their pivot.
class TQteScaleForm : public QTE_CentredDialog
{
public:
    explicit TQteScaleForm(QWidget* mainForm = nullptr);
    ~TQteScaleForm() override;

    QDoubleSpinBox* seScaleValue;
    QPushButton* btOk;
    QPushButton* btCancel;

    // Starts from 1 and shows the form modally: the factor after "Ок", 1 after "Отмена".
    float Execute();
    // The selected vertices of the active document's selected brushes take the factor to preview.
    void seScaleValueChange();
};

extern TQteScaleForm* qteScaleForm;
