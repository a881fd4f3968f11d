#pragma once

#include "ui/FormPlacement.h"

class QLineEdit;
class QPushButton;

// The dialog that adds a game configuration by name: the configuration joins the list and its file is
// written at once, with the default plug-ins of the options.
class TQteAddGameConfig : public QTE_CentredDialog
{
public:
    explicit TQteAddGameConfig(QWidget* mainForm = nullptr);
    ~TQteAddGameConfig() override;

    QLineEdit* edConfigName;
    QLineEdit* edConfigFileName;
    QPushButton* btOk;
    QPushButton* btCancel;

    // The first "configs/config0000.cfg" to "configs/config9998.cfg" that names no file of the program
    // folder; "configs/out.dat" when all of them exist. The text lives in a static buffer.
    static const char* NextFreeConfigName();

    void FormShow();
    void btOkClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TQteAddGameConfig* qteAddGameConfig;
