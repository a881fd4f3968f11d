/*
 * Asks for the wall thickness of a hollow, from -1024 to 1024, starting at 32 and keeping the last
 * value between showings. Execute clears the accepted flag, runs the dialog, and returns the spin
 * box value only when Ok accepted. Cancel and closing the window both give 0, so a confirmed
 * thickness of 0 looks to the caller the same as cancelling.
 */
#include "ui/QteHollowThicknessDialog.h"

#include "core/PromptService.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TQteHollowThicknessDialog* qteHollowThicknessDialog = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 324;
constexpr int CLIENT_HEIGHT = 124;
// The range is symmetric because a negative thickness builds the walls around the object rather
// than inside it.
constexpr int THICKNESS_LIMIT = 1024;
constexpr int INITIAL_THICKNESS = 32;
} // namespace

TQteHollowThicknessDialog::TQteHollowThicknessDialog(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteHollowThicknessDialog");
    setWindowTitle("Толщина стенок:");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    lbPrompt = new QLabel("Введите толщину стенок, используйте отрицательную толщину для  построение "
                          "стенок вокруг объекта",
                          this);
    lbPrompt->setObjectName("lbPrompt");
    lbPrompt->setWordWrap(true);
    lbPrompt->setGeometry(8, 8, 308, 40);

    seThickness = new QSpinBox(this);
    seThickness->setObjectName("seThickness");
    seThickness->setRange(-THICKNESS_LIMIT, THICKNESS_LIMIT);
    seThickness->setValue(INITIAL_THICKNESS);
    seThickness->setGeometry(8, 56, 308, 24);

    btOk = new QPushButton("Ок", this);
    btOk->setObjectName("btOk");
    btOk->setGeometry(160, 91, 75, 25);
    btCancel = new QPushButton("Отмена", this);
    btCancel->setObjectName("btCancel");
    btCancel->setGeometry(241, 91, 75, 25);
    // A click leaves the focus in the field, which would otherwise put back the last number over an
    // emptied text before the button could see it.
    for (QPushButton* button : {btOk, btCancel})
        button->setFocusPolicy(Qt::TabFocus);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });

    qteHollowThicknessDialog = this;
}

TQteHollowThicknessDialog::~TQteHollowThicknessDialog()
{
    if (qteHollowThicknessDialog == this)
        qteHollowThicknessDialog = nullptr;
}

int TQteHollowThicknessDialog::Execute()
{
    // The dialog object is reused, so without this reset an Ok from an earlier showing would make
    // a closed window return a thickness.
    m_bAccepted = false;
    exec();
    return m_bAccepted ? seThickness->value() : 0;
}

void TQteHollowThicknessDialog::btOkClick()
{
    m_bAccepted = true;
    // A cleared field has empty text while value() still holds the last number; refusing here
    // keeps that old number from coming back as if confirmed, and the dialog stays open.
    if (seThickness->text().isEmpty())
    {
        QTE_GetPromptService().ShowMessage("Введено недопустимое значение!", "Ошибка",
                                           QTE_PromptService::ICON_ERROR);
        m_bAccepted = false;
        return;
    }
    accept();
}

void TQteHollowThicknessDialog::btCancelClick()
{
    // Clearing the flag makes Execute return 0.
    m_bAccepted = false;
    reject();
}
