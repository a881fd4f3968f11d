/*
 * A fixed 428 × 127 dialog holding only a 48-pixel warning icon from the application style.
 * Construction registers it as qteDeleteCfgForm, and destruction clears that pointer only while it
 * still points here.
 */
#include "ui/QteDeleteCfgForm.h"

#include "ui/FormControls.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

TQteDeleteCfgForm* qteDeleteCfgForm = nullptr;

TQteDeleteCfgForm::TQteDeleteCfgForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteDeleteCfgForm");
    setWindowTitle(QString::fromUtf8("Удаление конфигурации"));
    setFixedSize(428, 127);
    imPicture = QTE_FormControl<QLabel>(this, "imPicture", {8, 8, 48, 48});
    imPicture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    qteDeleteCfgForm = this;
}

TQteDeleteCfgForm::~TQteDeleteCfgForm()
{
    if (qteDeleteCfgForm == this)
        qteDeleteCfgForm = nullptr;
}
