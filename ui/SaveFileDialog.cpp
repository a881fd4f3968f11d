#include "ui/SaveFileDialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace
{
// The longest file name, in bytes, that the system's file systems take.
constexpr qsizetype NAME_LIMIT = 255;
} // namespace

QTE_SaveFileDialog::QTE_SaveFileDialog(QWidget* parent, const QString& filter)
    : QFileDialog(parent, QString(), QString(), filter)
{
    setAcceptMode(QFileDialog::AcceptSave);
    // The button stays pressable for a name too long, so that pressing it says why it is refused.
    if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox"))
    {
        if (QPushButton* save = buttons->button(QDialogButtonBox::Save))
            save->installEventFilter(this);
    }
}

qsizetype QTE_SaveFileDialog::NameBytesOverLimit() const
{
    const auto* edit = findChild<QLineEdit*>("fileNameEdit");
    if (!edit)
        return 0;
    const QString text = edit->text();
    const qsizetype bytes = QFile::encodeName(text.mid(text.lastIndexOf('/') + 1)).size();
    return bytes > NAME_LIMIT ? bytes : 0;
}

bool QTE_SaveFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && event->type() == QEvent::EnabledChange && !button->isEnabled() && NameBytesOverLimit() > 0)
        button->setEnabled(true);
    return QFileDialog::eventFilter(watched, event);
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
    if (const qsizetype bytes = NameBytesOverLimit())
    {
        QMessageBox::critical(
            this, QString::fromUtf8("Ошибка"),
            QString::fromUtf8("Имя файла не может быть длиннее %1 байт (буква кириллицы занимает два), а в "
                              "этом их %2. Сократите имя.")
                .arg(NAME_LIMIT)
                .arg(bytes));
        return;
    }
    QFileDialog::accept();
}
