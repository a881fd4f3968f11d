#include "ui/SaveFileDialog.h"

#include <QLineEdit>
#include <QMessageBox>

QTE_SaveFileDialog::QTE_SaveFileDialog(QWidget* parent, const QString& filter)
    : QFileDialog(parent, QString(), QString(), filter)
{
    setAcceptMode(QFileDialog::AcceptSave);
}

void QTE_SaveFileDialog::accept()
{
    const auto* name = findChild<QLineEdit*>("fileNameEdit");
    if (name && name->text().contains('"'))
    {
        QMessageBox::critical(this, QString::fromUtf8("Ошибка"),
                              QString::fromUtf8("Имя файла не может содержать двойные кавычки (\"):\n") +
                                  name->text());
        return;
    }
    QFileDialog::accept();
}
