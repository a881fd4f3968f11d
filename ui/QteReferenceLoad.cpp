/*
 * Lays out the reference-image dialog at fixed pixel positions and ties its buttons to the picture
 * record of the viewport it was last shown for. ShowForViewport binds the viewport and fills the
 * controls before the modal loop starts, and every handler does nothing while that pointer is
 * null. Typed values go through TypedFields to QTE_ApplyReferenceFields. The nine anchor buttons
 * ask QTE_AnchorReference to move the picture and, when it reports a change, refill the controls
 * from the record, so after an anchor the fields show what the viewport holds.
 */
#include "ui/QteReferenceLoad.h"

#include "core/PromptService.h"
#include "ui/FormControls.h"
#include "views/Viewport.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TQteReferenceLoad* qteReferenceLoad = nullptr;

namespace
{
constexpr const char* PICTURE_FILTER =
    "Изображения в формате JPEG|*.jpg|Изображения в формате PNG|*.png|Изображения в формате TGA|*.tga|"
    "Все поддерживаемые форматы изображений|*.png;*.tga;*.jpg";
// All supported formats.
constexpr int PICTURE_FILTER_INDEX = 4;
// The scale box takes whole percents only, from 1 to 10000, so a picture can shrink to a hundredth
// or grow a hundredfold.
constexpr int SCALE_MINIMUM = 1;
constexpr int SCALE_MAXIMUM = 10000;
constexpr int ANCHOR_SIZE = 44;
} // namespace

TQteReferenceLoad::TQteReferenceLoad(QWidget* mainForm) : QDialog(mainForm)
{
    setObjectName("qteReferenceLoad");
    setWindowTitle("Загрузить референс");
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    // The size is fixed at 390 by 292 because the controls are placed by absolute coordinates: the
    // bottom row ends at 258 + 26 = 284 and the right column at 232 + 150 = 382, which leaves
    // 8-pixel margins.
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    lbReferencePath = QTE_FormControl<QLabel>(this, "lbReferencePath", QRect(8, 8, 290, 16), "Путь к файлу:");
    edReferencePath = QTE_FormControl<QLineEdit>(this, "edReferencePath", QRect(8, 26, 290, 24));
    lbReferencePath->setBuddy(edReferencePath);
    btBrowseReference =
        QTE_FormControl<QPushButton>(this, "btBrowseReference", QRect(306, 25, 76, 26), "Обзор");

    gbPosAndScale = new QGroupBox("Положение и масштаб:", this);
    gbPosAndScale->setObjectName("gbPosAndScale");
    gbPosAndScale->setGeometry(8, 58, 374, 190);
    lbOffset = QTE_FormControl<QLabel>(gbPosAndScale, "lbOffset", QRect(10, 22, 180, 34),
                                       "Смещение от центра, юнитов:");
    // Two lines: the anchor group beside it leaves no wider room.
    lbOffset->setWordWrap(true);
    edFirstCoord = QTE_FormControl<QLineEdit>(gbPosAndScale, "edFirstCoord", QRect(10, 58, 84, 24));
    edSecondCoord = QTE_FormControl<QLineEdit>(gbPosAndScale, "edSecondCoord", QRect(100, 58, 84, 24));
    for (QLineEdit* edit : {edFirstCoord, edSecondCoord})
        edit->setText("0");
    lbScale = QTE_FormControl<QLabel>(gbPosAndScale, "lbScale", QRect(10, 90, 180, 16), "Масштаб, проценты:");
    seScale = new QSpinBox(gbPosAndScale);
    seScale->setObjectName("seScale");
    seScale->setRange(SCALE_MINIMUM, SCALE_MAXIMUM);
    seScale->setValue(100);
    seScale->setGeometry(10, 110, 174, 24);

    gbVieportRelative = new QGroupBox("Относительно вьюпорта:", gbPosAndScale);
    gbVieportRelative->setObjectName("gbVieportRelative");
    gbVieportRelative->setGeometry(196, 16, 168, 166);
    // One row of the table: the button member to create, held by reference so that the loop writes
    // the member itself, plus its object name, its caption and its click handler.
    struct AnchorButton
    {
        QPushButton*& button;
        const char* name;
        const char* caption;
        void (TQteReferenceLoad::*click)();
    };
    // Rows run top to bottom and columns left to right, so each entry's place in the table matches
    // its place on screen.
    const AnchorButton anchors[3][3] = {
        {{btTopLeft, "btTopLeft", "ВЛ", &TQteReferenceLoad::btTopLeftClick},
         {btTop, "btTop", "В", &TQteReferenceLoad::btTopClick},
         {btTopRight, "btTopRight", "ВП", &TQteReferenceLoad::btTopRightClick}},
        {{btLeft, "btLeft", "Л", &TQteReferenceLoad::btLeftClick},
         {btCenter, "btCenter", "Ц", &TQteReferenceLoad::btCenterClick},
         {btRight, "btRight", "П", &TQteReferenceLoad::btRightClick}},
        {{btBottomLeft, "btBottomLeft", "НЛ", &TQteReferenceLoad::btBottomLeftClick},
         {btBottom, "btBottom", "Н", &TQteReferenceLoad::btBottomClick},
         {btBottomRight, "btBottomRight", "ВН", &TQteReferenceLoad::btBottomRightClick}},
    };
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const AnchorButton& anchor = anchors[row][column];
            // Each button is 44 pixels square, with gaps of 6 across and 2 down. The bottom-right
            // one, at row 2 and column 2, sits at x = 14 + 2 × 50 = 114 and y = 24 + 2 × 46 = 116
            // and ends at 158 by 160, inside the 168 by 166 group.
            anchor.button =
                QTE_FormControl<QPushButton>(gbVieportRelative, anchor.name,
                                             QRect(14 + column * (ANCHOR_SIZE + 6),
                                                   24 + row * (ANCHOR_SIZE + 2), ANCHOR_SIZE, ANCHOR_SIZE),
                                             anchor.caption);
            // The member-function pointer from the table is connected directly, so each button
            // calls its own handler, which passes its column and row to Anchor.
            connect(anchor.button, &QPushButton::clicked, this, anchor.click);
        }
    }

    btOk = QTE_FormControl<QPushButton>(this, "btOk", QRect(8, 258, 56, 26), "Ок");
    btApplyChanges =
        QTE_FormControl<QPushButton>(this, "btApplyChanges", QRect(70, 258, 156, 26), "Применить изменения");
    btCancel =
        QTE_FormControl<QPushButton>(this, "btCancel", QRect(232, 258, 150, 26), "Закрыть и отключить");
    // Enter in a field applies what was typed; otherwise the first button, "Обзор", would take it and open
    // the file dialog over the typed path.
    btApplyChanges->setDefault(true);
    connect(btBrowseReference, &QPushButton::clicked, this, &TQteReferenceLoad::btBrowseReferenceClick);
    connect(btOk, &QPushButton::clicked, this, &TQteReferenceLoad::btOkClick);
    connect(btApplyChanges, &QPushButton::clicked, this, &TQteReferenceLoad::btApplyChangesClick);
    connect(btCancel, &QPushButton::clicked, this, &TQteReferenceLoad::btCancelClick);

    qteReferenceLoad = this;
}

TQteReferenceLoad::~TQteReferenceLoad()
{
    if (qteReferenceLoad == this)
        qteReferenceLoad = nullptr;
}

void TQteReferenceLoad::ShowForViewport(QTE_Viewport* boundViewport)
{
    viewport = boundViewport;
    FillControls();
    // exec blocks until the dialog is accepted or rejected; nothing clears the viewport pointer
    // afterwards, so it keeps naming the last viewport shown.
    exec();
}

void TQteReferenceLoad::FillControls()
{
    // Without a bound viewport the controls keep whatever they last showed.
    if (!viewport)
        return;
    const QTE_ReferenceFields fields = QTE_ReferenceFieldsOf(viewport->m_Reference);
    // The path is stored as 8-bit file-name bytes and decoded with Qt's local file-name encoding.
    // TypedFields encodes it back the same way, so an unchanged path compares equal in btOkClick.
    edReferencePath->setText(QFile::decodeName(fields.path.c_str()));
    edFirstCoord->setText(QString::fromStdString(fields.firstCoord));
    edSecondCoord->setText(QString::fromStdString(fields.secondCoord));
    seScale->setValue(fields.scalePercent);
}

bool TQteReferenceLoad::OpenDialog(std::string& path)
{
    return QTE_GetPromptService().OpenFile(PICTURE_FILTER, path, PICTURE_FILTER_INDEX);
}

void TQteReferenceLoad::btBrowseReferenceClick()
{
    std::string path;
    // A cancelled file dialog leaves the typed path untouched.
    if (OpenDialog(path))
        edReferencePath->setText(QFile::decodeName(path.c_str()));
}

QTE_ReferenceFields TQteReferenceLoad::TypedFields() const
{
    QTE_ReferenceFields fields;
    fields.path = QFile::encodeName(edReferencePath->text()).toStdString();
    fields.firstCoord = edFirstCoord->text().toStdString();
    fields.secondCoord = edSecondCoord->text().toStdString();
    fields.scalePercent = seScale->value();
    return fields;
}

void TQteReferenceLoad::btOkClick()
{
    // What was typed and not applied yet is applied, so that it is neither lost nor refused unsaid; the
    // dialog stays open over a refusal. Unchanged controls only close it, leaving a disabled picture so.
    const QTE_ReferenceFields fields = TypedFields();
    if (viewport && fields != QTE_ReferenceFieldsOf(viewport->m_Reference) &&
        !QTE_ApplyReferenceFields(*viewport, fields))
        return;
    accept();
}

void TQteReferenceLoad::btApplyChangesClick()
{
    if (viewport)
        QTE_ApplyReferenceFields(*viewport, TypedFields());
}

void TQteReferenceLoad::btCancelClick()
{
    // The picture stays loaded, so that applying again shows it at once.
    if (viewport)
        viewport->m_Reference.enabled = false;
    reject();
}

void TQteReferenceLoad::Anchor(int column, int row)
{
    // The controls are refilled only when the anchor changed the record, and a refill overwrites
    // any typed values that were not yet applied.
    if (viewport && QTE_AnchorReference(*viewport, column, row))
        FillControls();
}

void TQteReferenceLoad::btTopLeftClick()
{
    // Column comes first, then row: START is left or top, and END is right or bottom.
    Anchor(QTE_ANCHOR_START, QTE_ANCHOR_START);
}

void TQteReferenceLoad::btTopClick()
{
    Anchor(QTE_ANCHOR_MIDDLE, QTE_ANCHOR_START);
}

void TQteReferenceLoad::btTopRightClick()
{
    Anchor(QTE_ANCHOR_END, QTE_ANCHOR_START);
}

void TQteReferenceLoad::btLeftClick()
{
    Anchor(QTE_ANCHOR_START, QTE_ANCHOR_MIDDLE);
}

void TQteReferenceLoad::btCenterClick()
{
    Anchor(QTE_ANCHOR_MIDDLE, QTE_ANCHOR_MIDDLE);
}

void TQteReferenceLoad::btRightClick()
{
    Anchor(QTE_ANCHOR_END, QTE_ANCHOR_MIDDLE);
}

void TQteReferenceLoad::btBottomLeftClick()
{
    Anchor(QTE_ANCHOR_START, QTE_ANCHOR_END);
}

void TQteReferenceLoad::btBottomClick()
{
    Anchor(QTE_ANCHOR_MIDDLE, QTE_ANCHOR_END);
}

void TQteReferenceLoad::btBottomRightClick()
{
    Anchor(QTE_ANCHOR_END, QTE_ANCHOR_END);
}
