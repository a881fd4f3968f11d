/*
 * Factory helpers for the settings window. Each builds one Qt control as a child of the given
 * parent, decodes its caption as UTF-8 and sets its object name so the page can find it by name.
 * QTE_ConfigRow puts a caption label and a control side by side in a grid.
 */
#include "ui/ConfigFormControls.h"

#include "ui/QTEColorEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace
{
constexpr int SWATCH_WIDTH = 121;
constexpr int SWATCH_HEIGHT = 21;
} // namespace

QGroupBox* QTE_ConfigGroup(QWidget* parent, const char* name, const char* caption)
{
    auto* group = new QGroupBox(QString::fromUtf8(caption), parent);
    group->setObjectName(name);
    return group;
}

QCheckBox* QTE_ConfigCheckBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    return box;
}

QLabel* QTE_ConfigLabel(QWidget* parent, const char* caption)
{
    return new QLabel(QString::fromUtf8(caption), parent);
}

TQTEColorEdit* QTE_ConfigSwatch(QWidget* parent, const char* name)
{
    auto* swatch = new TQTEColorEdit(parent);
    swatch->setObjectName(name);
    // A swatch has no size of its own for a layout to take.
    swatch->setFixedSize(SWATCH_WIDTH, SWATCH_HEIGHT);
    return swatch;
}

QComboBox* QTE_ConfigChoice(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const char* item : items)
        box->addItem(QString::fromUtf8(item));
    return box;
}

QLineEdit* QTE_ConfigEdit(QWidget* parent, const char* name, bool digitsOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (digitsOnly)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

void QTE_ConfigRow(QGridLayout* grid, QWidget* parent, const char* caption, QWidget* control)
{
    // The new row goes after those the grid already counts: the label in column 0, the control in
    // column 1.
    const int row = grid->rowCount();
    grid->addWidget(QTE_ConfigLabel(parent, caption), row, 0);
    grid->addWidget(control, row, 1);
}
