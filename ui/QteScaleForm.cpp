/*
 * Asks for a vertex scale factor in a modal box. While the box is open, each change of value is
 * written into the scale field of the selected vertex handles of the selected brushes, so the
 * viewports preview it. Execute resets the box to 1 before showing it and returns the final value
 * only on Ок.
 */
#include "ui/QteScaleForm.h"

#include "core/ActiveDocument.h"
#include "document/BrushObject.h"
#include "document/Document.h"

#include <QDoubleSpinBox>
#include <QPushButton>

TQteScaleForm* qteScaleForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 220;
constexpr int CLIENT_HEIGHT = 76;
constexpr int DECIMALS = 3;
constexpr double STEP = 0.1;
// A factor of 0 would collapse the selected corners onto one point: the smallest is the smallest the
// three decimals show, and the box refuses 0 as it refuses any other invalid entry.
constexpr double MINIMUM = 0.001;
constexpr double MAXIMUM = 10000.0;
} // namespace

TQteScaleForm::TQteScaleForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteScaleForm");
    setWindowTitle("Масштабирование");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    seScaleValue = new QDoubleSpinBox(this);
    seScaleValue->setObjectName("seScaleValue");
    seScaleValue->setDecimals(DECIMALS);
    seScaleValue->setSingleStep(STEP);
    seScaleValue->setRange(MINIMUM, MAXIMUM);
    seScaleValue->setValue(1.0);
    seScaleValue->setGeometry(8, 8, 204, 24);
    // Connected after the initial setValue, so building the form previews nothing.
    connect(seScaleValue, &QDoubleSpinBox::valueChanged, this, [this] { seScaleValueChange(); });

    btOk = new QPushButton("Ок", this);
    btOk->setObjectName("btOk");
    btOk->setGeometry(56, 43, 75, 25);
    btCancel = new QPushButton("Отмена", this);
    btCancel->setObjectName("btCancel");
    btCancel->setGeometry(137, 43, 75, 25);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    qteScaleForm = this;
}

TQteScaleForm::~TQteScaleForm()
{
    if (qteScaleForm == this)
        qteScaleForm = nullptr;
}

float TQteScaleForm::Execute()
{
    // If the box held another value, resetting it to 1 fires a change, so the currently selected
    // handles start from factor 1.
    seScaleValue->setValue(1.0);
    if (exec() != QDialog::Accepted)
        return 1.0f;
    return static_cast<float>(seScaleValue->value());
}

void TQteScaleForm::seScaleValueChange()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    // The viewports are flagged for redraw before any handle changes, even when nothing is
    // selected.
    document->SetViewportsRedraw(1);
    float factor = static_cast<float>(seScaleValue->value());
    for (QTE_SelectableObject* object : document->m_Selection)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        for (qte_brush_handle_s& handle : static_cast<QTE_BrushObject*>(object)->m_VertexHandles)
        {
            if (handle.m_bSelected)
                handle.m_fScaleFactor = factor;
        }
    }
}
