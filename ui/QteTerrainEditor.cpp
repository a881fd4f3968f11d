#include "ui/QteTerrainEditor.h"

#include "core/EditorOptions.h"
#include "document/TerrainFace.h"
#include "tools/ToolInput.h"
#include "tools/ToolTerrain.h"
#include "ui/FormControls.h"
#include "ui/FormPlacement.h"
#include "views/ButtonPictures.h"
#include "views/DocumentWindow.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

TQteTerrainEditor* qteTerrainEditor = nullptr;

namespace
{
constexpr int RESOLUTION_MINIMUM = 1;
constexpr int RESOLUTION_MAXIMUM = 256;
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
    return static_cast<QTE_ToolTerrain*>(window->m_pActiveTool);
}

void SelectSubTool(int id)
{
    if (QTE_ToolTerrain* tool = ActiveTerrainTool())
        tool->Select_Tool(id);
}

QSlider* TrackBar(QWidget* parent, const char* name, const QRect& geometry, int position)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setGeometry(geometry);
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
    seTerrainResolution->setRange(RESOLUTION_MINIMUM, RESOLUTION_MAXIMUM);
    seTerrainResolution->setValue(RESOLUTION_DEFAULT);

    gbTools = new QGroupBox("Инструменты", this);
    gbTools->setObjectName("gbTools");
    gbTools->setGeometry(8, 76, 404, 180);
    struct PictureButton
    {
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
        connect(b.button, &QToolButton::clicked, this, b.click);
        left += BUTTON_SIZE + 6;
    }
    lbToolRadius = QTE_FormControl<QLabel>(gbTools, "lbToolRadius", QRect(10, 76, 100, 20), "Радиус:");
    tbToolRadius = TrackBar(gbTools, "tbToolRadius", QRect(10, 96, 300, 24), RADIUS_DEFAULT);
    lbToolPow = QTE_FormControl<QLabel>(gbTools, "lbToolPow", QRect(10, 126, 100, 20), "Сила:");
    tbToolPow = TrackBar(gbTools, "tbToolPow", QRect(10, 146, 300, 24), POWER_DEFAULT);

    qteTerrainEditor = this;
}

TQteTerrainEditor::~TQteTerrainEditor()
{
    if (qteTerrainEditor == this)
        qteTerrainEditor = nullptr;
}

void TQteTerrainEditor::SetEditedFace(QTE_TerrainFace* face)
{
    if (editedFace)
        editedFace->m_bSelected = false;
    editedFace = face;
    if (!face)
        return;
    face->m_bSelected = true;
    const QSignalBlocker blocker(seTerrainResolution);
    seTerrainResolution->setValue(face->m_iResolution);
}

void TQteTerrainEditor::FormShow()
{
    SelectSubTool(QTE_ToolTerrain::SUBTOOL_NONE);
    QTE_CentreOnMainWindow(this);
    seTerrainResolution->setValue(EditorOptions.m_iDefTerrainBrushResoulution);
}

void TQteTerrainEditor::FormClose()
{
    SelectSubTool(QTE_ToolTerrain::SUBTOOL_NONE);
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

void TQteTerrainEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TQteTerrainEditor::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}
