#pragma once

#include "ui/FormPlacement.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The notice shown when a brush entity is to be made from objects that already belong to entities. Its
// list, choices and buttons only show; the window ends when the user closes it.
class TQteMultipleEntsSelDialog : public QTE_CentredDialog
{
public:
    explicit TQteMultipleEntsSelDialog(QWidget* mainForm = nullptr);
    ~TQteMultipleEntsSelDialog() override;

    QLabel* lbEntities;
    QListWidget* lbEntityList;
    QGroupBox* rgAction;
    QButtonGroup* rgActionChoices;
    QPushButton* btOk;
    QPushButton* btCancel;
};

extern TQteMultipleEntsSelDialog* qteMultipleEntsSelDialog;
