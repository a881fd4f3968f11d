/*
 * Lays out a fixed-size dialog with a label and list for entities already found among the selected
 * objects, a group box of five exclusive radio choices, and OK and Cancel buttons. It then
 * registers itself in qteMultipleEntsSelDialog. No handlers are connected here. rgActionChoices
 * numbers the choices 0 to 4 in the order of CHOICES.
 */
#include "ui/QteMultipleEntsSelDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TQteMultipleEntsSelDialog* qteMultipleEntsSelDialog = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 535;
constexpr int CLIENT_HEIGHT = 406;

const char* const CHOICES[] = {
    "Добавим все объекты к выбраной выше сущности",
    "Добавим все объекты, которые не привязаны к сущностям, к выбраной выше сущности",
    "Игнорируем сущности и создаем новую сущность из объектов не привязанных к сущности",
    "Игнорируем сущности и создаем новую сущность из всех обьектов",
    "Преобразуем каждый обьект отдельно  в сущность класса выбранной сущности",
};
} // namespace

TQteMultipleEntsSelDialog::TQteMultipleEntsSelDialog(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteMultipleEntsSelDialog");
    setWindowTitle("Создание сущности");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    lbEntities = new QLabel("Среди выделеных обьектов уже обнаружены сущности:", this);
    lbEntities->setObjectName("lbEntities");
    lbEntities->setGeometry(8, 8, 519, 16);

    lbEntityList = new QListWidget(this);
    lbEntityList->setObjectName("lbEntityList");
    lbEntityList->setGeometry(8, 28, 519, 185);

    rgAction = new QGroupBox("Что будем делать:", this);
    rgAction->setObjectName("rgAction");
    rgAction->setGeometry(8, 221, 519, 144);
    // The button group belongs to the dialog rather than the group box, and gives each choice its
    // CHOICES index as its id.
    rgActionChoices = new QButtonGroup(this);
    // Unlike the absolutely placed widgets around it, the radio buttons are stacked by this layout
    // inside the group box.
    auto* choices = new QVBoxLayout(rgAction);
    for (int i = 0; i < static_cast<int>(std::size(CHOICES)); ++i)
    {
        auto* choice = new QRadioButton(CHOICES[i], rgAction);
        rgActionChoices->addButton(choice, i);
        choices->addWidget(choice);
    }

    btOk = new QPushButton("Ок", this);
    btOk->setObjectName("btOk");
    btOk->setGeometry(371, 373, 75, 25);
    btCancel = new QPushButton("Отмена", this);
    btCancel->setObjectName("btCancel");
    btCancel->setGeometry(452, 373, 75, 25);

    qteMultipleEntsSelDialog = this;
}

TQteMultipleEntsSelDialog::~TQteMultipleEntsSelDialog()
{
    // Only the instance that registered itself clears the global.
    if (qteMultipleEntsSelDialog == this)
        qteMultipleEntsSelDialog = nullptr;
}
