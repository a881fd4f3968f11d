#include "ui/SaveFileDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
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
    // The framework saves the rows chosen in its file list before the typed name. As a path is typed it
    // chooses the row of each folder the text names on the way, and lets go of it at the next key only
    // while the name field has the application's focus. A completion list showing and closing can leave
    // the application without a focused window for a moment while the keys still reach the dialog: the
    // folder stayed chosen, Enter opened it (the dialog's own folder: nothing seen) and the save button
    // was greyed out. The typed name decides: each change of it lets go of the rows it does not name.
    if (auto* name = findChild<QLineEdit*>("fileNameEdit"))
        connect(name, &QLineEdit::textChanged, this, &QTE_SaveFileDialog::LetGoOfRowsNotTyped);
}

void QTE_SaveFileDialog::LetGoOfRowsNotTyped(const QString& text)
{
    const auto* list = findChild<QListView*>("listView");
    QItemSelectionModel* rows = list ? list->selectionModel() : nullptr;
    if (text.isEmpty() || !rows)
        return;
    const QString typed =
        QDir::cleanPath(QFileInfo(text).isAbsolute() ? text : directory().absoluteFilePath(text));
    for (const QModelIndex& row : rows->selectedRows())
    {
        if (QDir::cleanPath(row.data(QFileSystemModel::FilePathRole).toString()) != typed)
            rows->select(row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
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
