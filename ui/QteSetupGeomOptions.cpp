/*
 * Builds the fixed-size geometry import form and plugs it into the import code. The constructor
 * registers AskForm, which the import calls with its options record, and AskForm runs GetOptions
 * on the registered form. GetOptions shows the form modally, then converts the fields, replacing
 * zero or unparsable numbers and an empty texture with defaults. The destructor unregisters the
 * callback only if this form is still the registered one.
 */
#include "ui/QteSetupGeomOptions.h"

#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "persistence/GeomImportOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TQteSetupGeomOptions* qteSetupGeomOptions = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 417;
constexpr int CLIENT_HEIGHT = 194;
constexpr int TEXTURE_LENGTH = 255;

// With no form registered, the record is left as the caller filled it.
void AskForm(qte_geom_import_options_s* options)
{
    if (qteSetupGeomOptions)
        qteSetupGeomOptions->GetOptions(options);
}

QLineEdit* LabelledEdit(QWidget* form, const char* name, const char* caption, const char* text, int top)
{
    auto* label = new QLabel(QString::fromUtf8(caption), form);
    // The label sits 4 pixels below the edit's top so its 17-pixel line lines up with the 24-pixel
    // edit.
    label->setGeometry(8, top + 4, 190, 17);
    auto* edit = new QLineEdit(QString::fromUtf8(text), form);
    edit->setObjectName(name);
    edit->setGeometry(200, top, 209, 24);
    label->setBuddy(edit);
    return edit;
}

QCheckBox* CheckBox(QWidget* form, const char* name, const char* caption, int top)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), form);
    box->setObjectName(name);
    box->setGeometry(8, top, 401, 20);
    return box;
}
} // namespace

TQteSetupGeomOptions::TQteSetupGeomOptions(QWidget* mainForm) : QTE_CentredDialog(mainForm, Qt::Tool)
{
    setObjectName("qteSetupGeomOptions");
    setWindowTitle("Импорт сложной геометрии");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    edPiramidsHeight = LabelledEdit(this, "edPiramidsHeight", "Высота пирамид:", "4", 8);
    edNULLTexture = LabelledEdit(this, "edNULLTexture", "Текстура невидимых граней:", "NULL", 38);
    // Limits typing to 255 characters; GetOptions still copies into the record's own buffer with a
    // bounded copy.
    edNULLTexture->setMaxLength(TEXTURE_LENGTH);
    edScale = LabelledEdit(this, "edScale", "Масштаб:", "1", 68);
    cbExchangeYZ =
        CheckBox(this, "cbExchangeYZ", "Обменять Y и Z компоненты вершин(поворот на 90 градусов)", 100);
    cbExchangeVertexOrder = CheckBox(this, "cbExchangeVertexOrder",
                                     "Поменять порядок вершин(использовать при неправильном куллинге)", 124);
    btOk = new QPushButton("Ок", this);
    btOk->setObjectName("btOk");
    btOk->setGeometry(334, 161, 75, 25);
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });

    qteSetupGeomOptions = this;
    QTE_SetGeomImportOptionsDialog(AskForm);
}

TQteSetupGeomOptions::~TQteSetupGeomOptions()
{
    if (qteSetupGeomOptions != this)
        return;
    qteSetupGeomOptions = nullptr;
    // The callback is dropped with the pointer, so imports stop asking once the registered form is
    // gone.
    QTE_SetGeomImportOptionsDialog(nullptr);
}

void TQteSetupGeomOptions::GetOptions(qte_geom_import_options_s* options)
{
    exec();
    options->height = static_cast<float>(QTE_AtofC(edPiramidsHeight->text().toUtf8().constData()));
    // A parse result of zero, from "0", an empty field or text that is not a number, becomes 4; a
    // negative height is kept.
    if (options->height == 0.0f)
        options->height = 4.0f;
    const QByteArray texture = edNULLTexture->text().toUtf8();
    // Truncated to the record's buffer size; an emptied field sends "NULL".
    QTE_BoundedCopy(options->texture, sizeof(options->texture),
                    texture.isEmpty() ? "NULL" : texture.constData());
    options->swapYZ = cbExchangeYZ->isChecked() ? 1 : 0;
    options->reverseOrder = cbExchangeVertexOrder->isChecked() ? 1 : 0;
    options->scale = static_cast<float>(QTE_AtofC(edScale->text().toUtf8().constData()));
    // Same rule as the height: "abc" or "0" gives a scale of 1.
    if (options->scale == 0.0f)
        options->scale = 1.0f;
}

void TQteSetupGeomOptions::btOkClick()
{
    accept();
}
