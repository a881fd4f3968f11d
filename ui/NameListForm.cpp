/*
 * An abstract fixed-size dialog laid out in pixels: a word-wrapped note at the top, the list under
 * it, and the two buttons to the right of the list. Subclasses supply btAddClick. Callers fill the
 * list with SetItems, run ShowModally, then read the lines back with GetItems.
 */
#include "ui/NameListForm.h"

#include "ui/FormControls.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace
{
constexpr int MARGIN = 8;
constexpr int BUTTON_WIDTH = 100;
constexpr int BUTTON_HEIGHT = 25;
constexpr int NOTE_HEIGHT = 40;
} // namespace

QTE_NameListForm::QTE_NameListForm(QWidget* mainForm, const char* name, const char* caption, int width,
                                   int height, int listWidth, int listHeight)
    : QTE_CentredDialog(mainForm)
{
    setObjectName(name);
    setWindowTitle(QString::fromUtf8(caption));
    setFixedSize(width, height);
    lbNoteText = QTE_FormControl<QLabel>(
        this, "lbNoteText", {MARGIN, MARGIN, width - 2 * MARGIN, NOTE_HEIGHT}, "Пояснительный текст тут");
    lbNoteText->setWordWrap(true);
    lbFiles = QTE_FormControl<QListWidget>(this, "lbFiles",
                                           {MARGIN, NOTE_HEIGHT + 2 * MARGIN, listWidth, listHeight});
    // right() is the list's last pixel column, so right() + 1 is the first one past it; the
    // buttons start MARGIN beyond that.
    const int buttonsLeft = lbFiles->geometry().right() + 1 + MARGIN;
    btAdd = QTE_FormControl<QPushButton>(
        this, "btAdd", {buttonsLeft, lbFiles->y(), BUTTON_WIDTH, BUTTON_HEIGHT}, "Добавить...");
    btRemove = QTE_FormControl<QPushButton>(
        this, "btRemove", {buttonsLeft, lbFiles->y() + BUTTON_HEIGHT + MARGIN, BUTTON_WIDTH, BUTTON_HEIGHT},
        "Удалить");
    // btAddClick is pure virtual, so the call made through this inside the lambda reaches the
    // subclass's version.
    connect(btAdd, &QPushButton::clicked, this, [this] { btAddClick(); });
    connect(btRemove, &QPushButton::clicked, this, [this] { btRemoveClick(); });
}

void QTE_NameListForm::SetItems(const std::vector<std::string>& names)
{
    lbFiles->clear();
    for (const std::string& name : names)
        lbFiles->addItem(QString::fromStdString(name));
}

std::vector<std::string> QTE_NameListForm::GetItems() const
{
    std::vector<std::string> names;
    for (int i = 0; i < lbFiles->count(); ++i)
        names.push_back(lbFiles->item(i)->text().toStdString());
    return names;
}

void QTE_NameListForm::btRemoveClick()
{
    const QList<QListWidgetItem*> selected = lbFiles->selectedItems();
    // Deleting a QListWidgetItem takes it out of the list. Only the first selected line goes, and
    // with nothing selected nothing happens.
    if (!selected.isEmpty())
        delete selected.front();
}

void QTE_NameListForm::ShowModally(const char* caption, const char* prompt)
{
    setWindowTitle(QString::fromUtf8(caption));
    lbNoteText->setText(QString::fromUtf8(prompt));
    // exec blocks until the window closes; its result is ignored, and the list as it then stands
    // is read by the caller.
    exec();
}
