/*
 * Builds the View tab with its two inner pages and connects the handlers that keep the controls
 * consistent. The FOV bar holds tenths of a degree, and tbFovChange both labels it and writes the
 * angle straight into EditorOptions, redrawing open document windows. The sensitivity bar and edit
 * update each other only while the source control has focus, so programmatic changes do not bounce
 * between them. The wireframe colour list is edited in place by the add, remove, double-click and
 * defaults handlers, and its contents reach the options only through ControlsToOptions.
 */
#include "ui/QteConfigForm.h"

#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "ui/ConfigFormControls.h"
#include "ui/FormControls.h"
#include "ui/FormNumbers.h"
#include "ui/QTEColorEdit.h"
#include "ui/QteMainWindow.h"
#include "ui/WireframeColorList.h"
#include "views/DocumentWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int FOV_POSITIONS = 1800;
constexpr int FOV_STEP = 5;
// Positions 0–100 give sensitivities 0.0–10.0.
constexpr int SENSITIVITY_POSITIONS = 100;
// At or below SNIPER_FOV, and at or above QUAKE_FOV, the label shows a fixed caption instead of
// the angle.
constexpr float SNIPER_FOV = 1.0f;
constexpr float QUAKE_FOV = 170.0f;

// Only the orientation, name and range are set here; callers add steps and ticks.
QSlider* TrackBar(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    return bar;
}

// The track bar's value: a tenth of its position.
float TenthOf(int position)
{
    // The product is formed in double and then narrowed: 905 gives 90.5.
    return static_cast<float>(position * 0.1);
}
} // namespace

void TQteConfigForm::BuildViewPage()
{
    tsView = QTE_FormPage(Tabs, "tsView", "Вид");
    pcView = new QTabWidget(tsView);
    pcView->setObjectName("pcView");
    pcView->setGeometry(4, 4, 612, 540);

    tsMain = QTE_FormPage(pcView, "tsMain", "Основное");
    auto* mainLayout = new QGridLayout(tsMain);

    QGroupBox* grid = QTE_ConfigGroup(tsMain, "gbGrid", "Сетка");
    auto* gridLayout = new QGridLayout(grid);
    cb3DGrid = QTE_ConfigCheckBox(grid, "cb3DGrid", "Включить в 3D");
    cb2DGrid = QTE_ConfigCheckBox(grid, "cb2DGrid", "Включить в 2D");
    cbSmoothGrid = QTE_ConfigCheckBox(grid, "cbSmoothGrid", "Сглаживание");
    cbGridSmoothMode =
        QTE_ConfigChoice(grid, "cbGridSmoothMode", {"GL_DONT_CARE", "GL_FASTEST", "GL_NICEST"});
    cbHideSmallGrid = QTE_ConfigCheckBox(grid, "cbHideSmallGrid", "Скрывать мелкую сетку");
    cbShowGridOnBrushes = QTE_ConfigCheckBox(grid, "cbShowGridOnBrushes", "Отображать на брашах");
    gridLayout->addWidget(cb3DGrid, 0, 0);
    gridLayout->addWidget(cb2DGrid, 0, 1);
    gridLayout->addWidget(cbSmoothGrid, 1, 0);
    gridLayout->addWidget(cbGridSmoothMode, 1, 1);
    // The longer captions take the group's whole width.
    gridLayout->addWidget(cbHideSmallGrid, 2, 0, 1, 2);
    gridLayout->addWidget(cbShowGridOnBrushes, 3, 0, 1, 2);
    cpAxisColor = QTE_ConfigSwatch(grid, "cpAxisColor");
    cpMainColor = QTE_ConfigSwatch(grid, "cpMainColor");
    cp64thColor = QTE_ConfigSwatch(grid, "cp64thColor");
    cp1024thColor = QTE_ConfigSwatch(grid, "cp1024thColor");
    QTE_ConfigRow(gridLayout, grid, "Цвет осей:", cpAxisColor);
    QTE_ConfigRow(gridLayout, grid, "Основной цвет:", cpMainColor);
    QTE_ConfigRow(gridLayout, grid, "Цвет 64-й линии:", cp64thColor);
    QTE_ConfigRow(gridLayout, grid, "Цвет 1024-й линии:", cp1024thColor);
    cbHighlihtCustom = QTE_ConfigCheckBox(grid, "cbHighlihtCustom", "Подсвечивать каждый");
    edCustomiHighlight = QTE_ConfigEdit(grid, "edCustomiHighlight", true);
    cpCustomHL = QTE_ConfigSwatch(grid, "cpCustomHL");
    auto* highlight = new QHBoxLayout;
    highlight->addWidget(edCustomiHighlight);
    highlight->addWidget(QTE_ConfigLabel(grid, "юнит"));
    highlight->addWidget(cpCustomHL);
    // The highlight row follows whatever rows the QTE_ConfigRow calls have used; the check box
    // spans both columns, and the edit, label and swatch sit in column 1 of the next row.
    const int highlightRow = gridLayout->rowCount();
    gridLayout->addWidget(cbHighlihtCustom, highlightRow, 0, 1, 2);
    gridLayout->addLayout(highlight, highlightRow + 1, 1);
    // The grid group spans two rows of column 0, beside the 3D view and geometry groups in column
    // 1.
    mainLayout->addWidget(grid, 0, 0, 2, 1);

    QGroupBox* view3D = QTE_ConfigGroup(tsMain, "gb3DView", "3D Вид");
    auto* view3DLayout = new QVBoxLayout(view3D);
    QGroupBox* fov = QTE_ConfigGroup(view3D, "gbFov", "Угол обзора");
    auto* fovLayout = new QGridLayout(fov);
    // A minimum of 1 keeps the angle from reaching 0; position 1 is 0.1 degree.
    tbFov = TrackBar(fov, "tbFov", 1, FOV_POSITIONS);
    tbFov->setSingleStep(FOV_STEP);
    tbFov->setTickInterval(FOV_STEP);
    tbFov->setTickPosition(QSlider::TicksBelow);
    // The label stays empty until tbFovChange writes it.
    lbFovValue = QTE_ConfigLabel(fov, "");
    lbFovValue->setObjectName("lbFovValue");
    lbFovValue->setAlignment(Qt::AlignCenter);
    fovLayout->addWidget(tbFov, 0, 0, 1, 3);
    fovLayout->addWidget(QTE_ConfigLabel(fov, "1"), 1, 0, Qt::AlignLeft);
    fovLayout->addWidget(lbFovValue, 1, 1);
    fovLayout->addWidget(QTE_ConfigLabel(fov, "179"), 1, 2, Qt::AlignRight);
    view3DLayout->addWidget(fov);
    view3DLayout->addWidget(QTE_ConfigLabel(view3D, "Дальность отрисовки:"));
    edRenderDistance = QTE_ConfigEdit(view3D, "edRenderDistance", true);
    view3DLayout->addWidget(edRenderDistance);
    view3DLayout->addWidget(QTE_ConfigLabel(view3D, "Чувствительность мыши:"));
    auto* sensitivity = new QHBoxLayout;
    tbMouseSensivity = TrackBar(view3D, "tbMouseSensivity", 0, SENSITIVITY_POSITIONS);
    edMouseSensivity = QTE_ConfigEdit(view3D, "edMouseSensivity", false);
    edMouseSensivity->setFixedWidth(60);
    sensitivity->addWidget(tbMouseSensivity);
    sensitivity->addWidget(edMouseSensivity);
    view3DLayout->addLayout(sensitivity);
    mainLayout->addWidget(view3D, 0, 1);

    QGroupBox* geometry = QTE_ConfigGroup(tsMain, "gbLevelGeometry", "Отрисовка геометрии уровня");
    auto* geometryLayout = new QGridLayout(geometry);
    edMinCullTreeNodeSize = QTE_ConfigEdit(geometry, "edMinCullTreeNodeSize", false);
    edCullTreeMeshDepth = QTE_ConfigEdit(geometry, "edCullTreeMeshDepth", false);
    cbRenderMethod =
        QTE_ConfigChoice(geometry, "cbRenderMethod", {"glBegin", "Vertex Arrays", "CullTree VBO"});
    QTE_ConfigRow(geometryLayout, geometry, "Мин. размер узла:", edMinCullTreeNodeSize);
    QTE_ConfigRow(geometryLayout, geometry, "Длина буфера:", edCullTreeMeshDepth);
    QTE_ConfigRow(geometryLayout, geometry, "Метод:", cbRenderMethod);
    mainLayout->addWidget(geometry, 1, 1);
    cbFilterTextures = QTE_ConfigCheckBox(tsMain, "cbFilterTextures", "Фильтрация текстур");
    mainLayout->addWidget(cbFilterTextures, 2, 0, 1, 2);

    tsOthers = QTE_FormPage(pcView, "tsOthers", "Прочее");
    auto* othersLayout = new QVBoxLayout(tsOthers);
    QGroupBox* general = QTE_ConfigGroup(tsOthers, "gbOthersGeneral", "Общее");
    auto* generalLayout = new QGridLayout(general);
    cpViewportBackground3D = QTE_ConfigSwatch(general, "cpViewportBackground3D");
    cpViewportBackground2D = QTE_ConfigSwatch(general, "cpViewportBackground2D");
    cpPointEntToolColors = QTE_ConfigSwatch(general, "cpPointEntToolColors");
    cpDebugConsoleBG = QTE_ConfigSwatch(general, "cpDebugConsoleBG");
    cpDebugConsoleFG = QTE_ConfigSwatch(general, "cpDebugConsoleFG");
    // The console colour swatches are never added to a layout, but the option code still writes
    // and reads them, so their stored colours round-trip unchanged.
    cpDebugConsoleBG->hide();
    cpDebugConsoleFG->hide();
    QTE_ConfigRow(generalLayout, general, "Цвет фона 3D вьюпортов:", cpViewportBackground3D);
    QTE_ConfigRow(generalLayout, general, "Цвет фона 2D вьюпортов:", cpViewportBackground2D);
    QTE_ConfigRow(generalLayout, general, "Инструмент \"точечная сущность\": цвет линий",
                  cpPointEntToolColors);
    othersLayout->addWidget(general);

    QGroupBox* wireframe =
        QTE_ConfigGroup(tsOthers, "gbWireframe", "Оформление брашей в режиме каркасной модели");
    auto* wireframeLayout = new QGridLayout(wireframe);
    // Each entry of this list widget carries a colour, accessed through QTE_WireframeColorOf and
    // QTE_SetWireframeColor.
    cbBrushWMColors = new QListWidget(wireframe);
    cbBrushWMColors->setObjectName("cbBrushWMColors");
    btAddWMColor = QTE_FormControl<QPushButton>(wireframe, "btAddWMColor", QRect(), "Добавить...");
    btRemoveWMColor = QTE_FormControl<QPushButton>(wireframe, "btRemoveWMColor", QRect(), "Удалить");
    btDefaults = QTE_FormControl<QPushButton>(wireframe, "btDefaults", QRect(), "По умолчанию");
    cbShowWMBrushVerts = QTE_ConfigCheckBox(wireframe, "cbShowWMBrushVerts", "Отображать вершины");
    cbShowWMBrushCenters = QTE_ConfigCheckBox(wireframe, "cbShowWMBrushCenters", "Отображать центр");
    cbContrastBrushes = QTE_ConfigCheckBox(wireframe, "cbContrastBrushes", "Контрастные цвета ");
    // The list spans all six rows beside the three buttons and three check boxes.
    wireframeLayout->addWidget(cbBrushWMColors, 0, 0, 6, 1);
    wireframeLayout->addWidget(btAddWMColor, 0, 1);
    wireframeLayout->addWidget(btRemoveWMColor, 1, 1);
    wireframeLayout->addWidget(btDefaults, 2, 1);
    wireframeLayout->addWidget(cbShowWMBrushVerts, 3, 1);
    wireframeLayout->addWidget(cbShowWMBrushCenters, 4, 1);
    wireframeLayout->addWidget(cbContrastBrushes, 5, 1);
    othersLayout->addWidget(wireframe);

    // Handlers are connected only after every widget exists, because each of them touches several
    // controls.
    connect(tbFov, &QSlider::valueChanged, this, [this] { tbFovChange(); });
    connect(tbMouseSensivity, &QSlider::valueChanged, this, [this] { tbMouseSensivityChange(); });
    connect(edMouseSensivity, &QLineEdit::textChanged, this, [this] { edMouseSensivityChange(); });
    connect(btAddWMColor, &QPushButton::clicked, this, [this] { btAddWMColorClick(); });
    connect(btRemoveWMColor, &QPushButton::clicked, this, [this] { btRemoveWMColorClick(); });
    connect(btDefaults, &QPushButton::clicked, this, [this] { btDefaultsClick(); });
    connect(cbBrushWMColors, &QListWidget::itemDoubleClicked, this, [this] { cbBrushWMColorsDblClick(); });
}

// Labels the angle and stores it in EditorOptions immediately, so the views follow the bar even
// before ControlsToOptions runs. Position 10 gives 1.0 and the first caption; position 1700 gives
// 170.0 and the second.
void TQteConfigForm::tbFovChange()
{
    const float value = TenthOf(tbFov->value());
    if (value <= SNIPER_FOV)
        lbFovValue->setText(QString::fromUtf8("Снайпер"));
    else if (value >= QUAKE_FOV)
        lbFovValue->setText(QString::fromUtf8("Задрот Quake"));
    else
        lbFovValue->setText(QTE_FloatText(value) + QString::fromUtf8(" градусов"));
    // Leaving early on an unchanged angle skips the redraw, for example when OptionsToControls
    // shows a position that matches the stored value.
    if (EditorOptions.m_flFov == value)
        return;
    EditorOptions.m_flFov = value;
    // The views show the new angle while the window is still open.
    if (qteMainWindow)
    {
        for (TQteDocumentWindow* window : qteMainWindow->DocumentWindows())
            window->RequestRedraw();
    }
}

void TQteConfigForm::tbMouseSensivityChange()
{
    // The edit follows only moves the user makes on the bar, so a value set from code does not
    // overwrite the edit text. Position 37 writes the text for 3.7.
    if (tbMouseSensivity->hasFocus())
        edMouseSensivity->setText(QTE_FloatText(TenthOf(tbMouseSensivity->value())));
}

void TQteConfigForm::edMouseSensivityChange()
{
    if (!edMouseSensivity->hasFocus())
        return;
    bool ok = false;
    const double value = edMouseSensivity->text().toDouble(&ok);
    // Unparsable or NaN text leaves the bar where it is.
    if (!ok || std::isnan(value))
        return;
    // The track bar keeps the position within its range.
    tbMouseSensivity->setValue(
        static_cast<int>(std::clamp(std::trunc(value * 10.0), -1.0, SENSITIVITY_POSITIONS + 1.0)));
}

void TQteConfigForm::btAddWMColorClick()
{
    // The list changes only when SelectColour returns true; the RGB result is converted to the
    // list's Windows colour form.
    uint32_t chosen = 0;
    if (QTE_GetPromptService().SelectColour(chosen))
        QTE_AddWireframeColor(cbBrushWMColors, QTE_WindowsColorOfRgb(chosen));
}

void TQteConfigForm::btRemoveWMColorClick()
{
    // Deleting an item removes it from the list; with no current item this deletes null, which
    // does nothing.
    delete cbBrushWMColors->currentItem();
}

void TQteConfigForm::cbBrushWMColorsDblClick()
{
    QListWidgetItem* entry = cbBrushWMColors->currentItem();
    if (!entry)
        return;
    // The entry's colour is passed in as the starting choice, and it is replaced only if the
    // dialog is accepted.
    uint32_t chosen = QTE_RgbOfWindowsColor(QTE_WireframeColorOf(entry));
    if (QTE_GetPromptService().SelectColour(chosen))
        QTE_SetWireframeColor(entry, QTE_WindowsColorOfRgb(chosen));
}

void TQteConfigForm::btDefaultsClick()
{
    // The defaults replace the whole list rather than adding to it.
    cbBrushWMColors->clear();
    for (const QTE_Color3& colour : QTE_DEFAULT_WIREFRAME_COLORS)
        QTE_AddWireframeColor(cbBrushWMColors, QTE_WindowsColorOf(colour));
}
