/*
 * Builds the terrain tool's floating window and passes its choices to the terrain tool of the
 * active document window. The three sub-tool buttons reach that tool only while it is the active
 * tool. The radius slider and its text field mirror each other, and the power slider drives a
 * read-only text built by QTE_TerrainPowerText. SetEditedFace holds the face under edit and its
 * selection mark; the resolution box rebuilds that face as an undoable step, and "Преобразовать в
 * браши" turns its terrain into brushes after a check and a question. Showing and closing both
 * reset the sub-tool to none.
 */
#include "ui/QteTerrainEditor.h"

#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "document/Document.h"
#include "document/HistoryTracker.h"
#include "document/TerrainBrush.h"
#include "document/TerrainConversion.h"
#include "document/TerrainFace.h"
#include "document/TerrainTransformAction.h"
#include "tools/ToolInput.h"
#include "tools/ToolTerrain.h"
#include "ui/FormControls.h"
#include "ui/FormNumbers.h"
#include "ui/ToolWindowPlacement.h"
#include "views/ButtonPictures.h"
#include "views/DocumentWindow.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <string>

TQteTerrainEditor* qteTerrainEditor = nullptr;

namespace
{
constexpr int RESOLUTION_DEFAULT = 8;
constexpr int TRACK_MINIMUM = 1;
constexpr int TRACK_MAXIMUM = 128;
constexpr int RADIUS_DEFAULT = 16;
constexpr int POWER_DEFAULT = 32;
constexpr int BUTTON_SIZE = 40;

// The terrain tool when it is the active document window's tool; null otherwise.
QTE_ToolTerrain* ActiveTerrainTool()
{
    TQteDocumentWindow* window = QTE_ActiveDocumentWindow();
    if (!window || !window->m_pActiveTool || window->m_pActiveTool->GetID() != QTE_ToolTerrain::ID)
        return nullptr;
    // The static_cast rests on the ID check above having matched QTE_ToolTerrain::ID.
    return static_cast<QTE_ToolTerrain*>(window->m_pActiveTool);
}

void SelectSubTool(int id)
{
    // With no active terrain tool, a click only changes which button is down; no sub-tool changes.
    if (QTE_ToolTerrain* tool = ActiveTerrainTool())
        tool->Select_Tool(id);
}

QSlider* TrackBar(QWidget* parent, const char* name, const QRect& geometry, int position)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setGeometry(geometry);
    // Both sliders share the range 1..128, and QSlider clamps any value set outside it.
    slider->setRange(TRACK_MINIMUM, TRACK_MAXIMUM);
    slider->setValue(position);
    return slider;
}
} // namespace

TQteTerrainEditor::TQteTerrainEditor(QWidget* mainForm)
    : QWidget(mainForm, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("qteTerrainEditor");
    setWindowTitle("Редактор ландшафта");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    gbParameters = new QGroupBox("Параметры", this);
    gbParameters->setObjectName("gbParameters");
    gbParameters->setGeometry(8, 8, 404, 60);
    lbTerrainResolution =
        QTE_FormControl<QLabel>(gbParameters, "lbTerrainResolution", QRect(10, 26, 100, 20), "Разрешение:");
    seTerrainResolution = new QSpinBox(gbParameters);
    seTerrainResolution->setObjectName("seTerrainResolution");
    seTerrainResolution->setGeometry(116, 24, 80, 24);
    // What a face accepts: the box shows the resolution the face gets.
    seTerrainResolution->setRange(TERRAIN_MIN_RESOLUTION, TERRAIN_MAX_RESOLUTION);
    seTerrainResolution->setValue(RESOLUTION_DEFAULT);
    connect(seTerrainResolution, &QSpinBox::valueChanged, this, [this] { seTerrainResolutionChange(); });

    gbTools = new QGroupBox("Инструменты", this);
    gbTools->setObjectName("gbTools");
    gbTools->setGeometry(8, 76, 404, 180);
    struct PictureButton
    {
        // A reference member, so the loop below assigns the window's own button pointers.
        QToolButton*& button;
        const char* name;
        const char* picture;
        const char* hint;
        void (TQteTerrainEditor::*click)();
    };
    const PictureButton buttons[] = {
        {btSelect, "btSelect", "btSelectionTool", "Выбор грани", &TQteTerrainEditor::btSelectClick},
        {btRaiseLower, "btRaiseLower", "btTerrainTool", "Поднять/опустить",
         &TQteTerrainEditor::btRaiseLowerClick},
        {btLockVerts, "btLockVerts", "btVertexTool", "Закрепить вершины",
         &TQteTerrainEditor::btLockVertsClick},
    };
    int left = 10;
    for (const PictureButton& b : buttons)
    {
        b.button = QTE_FormControl<QToolButton>(gbTools, b.name, QRect(left, 24, BUTTON_SIZE, BUTTON_SIZE));
        b.button->setIcon(QTE_ButtonPicture(b.picture));
        b.button->setIconSize(QSize(32, 32));
        b.button->setToolTip(QString::fromUtf8(b.hint));
        // The chosen sub-tool's button stays down.
        b.button->setCheckable(true);
        // Auto-exclusive buttons with the same parent group box act as one radio group.
        b.button->setAutoExclusive(true);
        connect(b.button, &QToolButton::clicked, this, b.click);
        // Buttons sit 46 pixels apart, at x 10, 56 and 102.
        left += BUTTON_SIZE + 6;
    }
    lbToolRadius = QTE_FormControl<QLabel>(gbTools, "lbToolRadius", QRect(10, 76, 100, 20), "Радиус:");
    tbToolRadius = TrackBar(gbTools, "tbToolRadius", QRect(10, 96, 300, 24), RADIUS_DEFAULT);
    edToolRad = QTE_FormControl<QLineEdit>(gbTools, "edToolRad", QRect(318, 96, 76, 24), "16");
    // Only digits can be typed, and the validator still accepts an empty text.
    edToolRad->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edToolRad));
    lbToolPow = QTE_FormControl<QLabel>(gbTools, "lbToolPow", QRect(10, 126, 100, 20), "Сила:");
    tbToolPow = TrackBar(gbTools, "tbToolPow", QRect(10, 146, 300, 24), POWER_DEFAULT);
    edToolPow = QTE_FormControl<QLineEdit>(gbTools, "edToolPow", QRect(318, 146, 76, 24), "1");
    // The power is only shown here; the slider sets it.
    edToolPow->setReadOnly(true);
    connect(tbToolRadius, &QSlider::valueChanged, this, [this] { tbToolRadiusChange(); });
    connect(edToolRad, &QLineEdit::textEdited, this, [this] { edToolRadChange(); });
    connect(tbToolPow, &QSlider::valueChanged, this, [this] { tbToolPowChange(); });

    gbActions = new QGroupBox("Действия", this);
    gbActions->setObjectName("gbActions");
    gbActions->setGeometry(8, 264, 404, 93);
    btConvertToBrushes = QTE_FormControl<QPushButton>(gbActions, "btConvertToBrushes", QRect(10, 24, 186, 26),
                                                      "Преобразовать в браши");
    btRemoveTerrain = QTE_FormControl<QPushButton>(gbActions, "btRemoveTerrain", QRect(208, 24, 186, 26),
                                                   "Убрать ландшафт");
    btConvertToModel = QTE_FormControl<QPushButton>(gbActions, "btConvertToModel", QRect(10, 58, 186, 26),
                                                    "Преобразовать в модель");
    connect(btConvertToBrushes, &QPushButton::clicked, this, [this] { btConvertToBrushesClick(); });

    qteTerrainEditor = this;
}

TQteTerrainEditor::~TQteTerrainEditor()
{
    if (qteTerrainEditor == this)
        qteTerrainEditor = nullptr;
}

void TQteTerrainEditor::SetEditedFace(QTE_TerrainFace* face)
{
    // The old face loses its mark even when the same face is set again; the mark is then restored
    // below.
    if (editedFace)
        editedFace->m_bSelected = false;
    editedFace = face;
    if (!face)
        return;
    face->m_bSelected = true;
    // Blocks valueChanged, so showing the face's resolution does not run seTerrainResolutionChange
    // and rebuild the face.
    const QSignalBlocker blocker(seTerrainResolution);
    seTerrainResolution->setValue(face->m_iResolution);
}

void TQteTerrainEditor::FormShow()
{
    SelectSubTool(QTE_ToolTerrain::SUBTOOL_NONE);
    btSelect->setChecked(true);
    QTE_PlaceToolWindow(this);
    // Not blocked: the change reaches seTerrainResolutionChange, which does nothing while no face
    // is edited.
    seTerrainResolution->setValue(EditorOptions.m_iDefTerrainBrushResoulution);
}

void TQteTerrainEditor::FormClose()
{
    SelectSubTool(QTE_ToolTerrain::SUBTOOL_NONE);
    btSelect->setChecked(true);
    // Releases the face, so no chosen mark stays on it after the window closes.
    SetEditedFace(nullptr);
    if (TQteDocumentWindow* window = QTE_ActiveDocumentWindow())
        window->RequestRedraw();
}

void TQteTerrainEditor::btSelectClick()
{
    SelectSubTool(QTE_ToolTerrain::SUBTOOL_NONE);
}

void TQteTerrainEditor::btRaiseLowerClick()
{
    SelectSubTool(QTE_RaiseLowerSubTool::ID);
}

void TQteTerrainEditor::btLockVertsClick()
{
    SelectSubTool(QTE_VertexLockSubTool::ID);
}

void TQteTerrainEditor::seTerrainResolutionChange()
{
    if (!editedFace)
        return;
    // The grid made anew is one step of the terrain's map.
    QTE_TerrainBrush* terrain = editedFace->m_pOwner;
    // The action takes a snapshot of the terrain before and after SetResolution. A face with no
    // owning terrain, or a terrain with no document, is still resized, but no history step is
    // made.
    auto shape = std::make_unique<QTE_TerrainTransformAction>();
    if (terrain)
        shape->CaptureBefore(terrain);
    editedFace->SetResolution(seTerrainResolution->value());
    if (terrain && terrain->m_pDocument)
    {
        shape->CaptureAfter(terrain);
        // A step that changes nothing is destroyed with the unique_ptr; on a push, release() hands
        // ownership to the history.
        if (shape->ChangesMap())
            terrain->m_pDocument->m_pHistory->PushAction(shape.release());
    }
    if (TQteDocumentWindow* window = QTE_ActiveDocumentWindow())
        window->RequestRedraw();
}

void TQteTerrainEditor::tbToolRadiusChange()
{
    // setText does not emit textEdited, so this does not feed back into edToolRadChange.
    edToolRad->setText(QString::number(tbToolRadius->value()));
}

void TQteTerrainEditor::edToolRadChange()
{
    int32_t radius = 0;
    // A number above 128 puts the slider at 128, and 0 puts it at 1. The text is rewritten to the
    // clamped value only when the slider position actually changes.
    if (QTE_ReadWholeNumber(edToolRad->text(), &radius))
        tbToolRadius->setValue(radius);
}

void TQteTerrainEditor::tbToolPowChange()
{
    edToolPow->setText(QTE_TerrainPowerText(tbToolPow->value()));
}

void TQteTerrainEditor::btConvertToBrushesClick()
{
    if (!editedFace)
        return;
    // Whichever face was picked, the terrain's surface is what becomes brushes; a terrain that cannot
    // is left as it is, and the user told why rather than asked.
    const std::string problem = QTE_TerrainConversionProblem(*editedFace);
    if (!problem.empty())
    {
        QTE_Printf("Преобразование в браши: %s\n", problem.c_str());
        QTE_GetPromptService().ShowMessage(problem.c_str(), "Преобразование в браши",
                                           QTE_PromptService::ICON_WARNING);
        return;
    }
    if (!QTE_GetPromptService().AskQuestion("Вы уверены?", "Преобразование в браши"))
        return;
    // The face is kept in a local because SetEditedFace(nullptr) clears editedFace and its mark
    // before the conversion runs.
    QTE_TerrainFace* face = editedFace;
    SetEditedFace(nullptr);
    QTE_ConvertTerrainToBrushes(face);
}

void TQteTerrainEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore; only the program's own
    // show() resets the sub-tool and places the window.
    if (!event->spontaneous())
        FormShow();
}

void TQteTerrainEditor::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

QString QTE_TerrainPowerText(int position)
{
    // Thousandths, rounded half away from zero as the number format does; positions are 1..128.
    const long long thousandths = std::llround(position * 0.0078125 * 4 * 1000.0);
    const long long whole = thousandths / 1000;
    // A whole part of 0 gives no digit, so values below 1 start at the decimal point.
    QString text = whole != 0 ? QString::number(whole) : QString();
    // Padding keeps the fraction's leading zeros: 31 thousandths becomes "031", not "31".
    QString fraction = QString::number(thousandths % 1000).rightJustified(3, '0');
    // Trailing zeros go, and a fraction of "000" disappears entirely, so position 128 gives "4".
    while (fraction.endsWith('0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += '.' + fraction;
    return text;
}
