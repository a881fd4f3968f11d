/*
 * Builds the main window's command toolbars, vertical tool palette, dockable tool windows, bottom
 * information tabs and status bar, using file-local helpers that create named toolbars, buttons,
 * dock windows, elided labels and read-only text views. Static tables give the tool buttons and
 * status panels their names, hints, widths and starting texts, and the index into each table is
 * also the index into the matching member array. Click handlers capture the window and read its
 * members (active document, popup menus, tool windows, editor options) only when clicked, so those
 * members need values by the time of a click rather than during building. Each finished bar or
 * window goes to AddDocked with a dock name and two numbers.
 */
#include "ui/QteMainWindow.h"

#include "core/EditorOptions.h"
#include "document/Document.h"
#include "ui/ConsolePaneText.h"
#include "ui/ElidedLabel.h"
#include "ui/TextFit.h"
#include "views/ButtonPictures.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace
{
// One status bar panel: its minimum width in pixels and the text it shows before anything updates
// it.
struct StatusPanel
{
    int width;
    const char* text;
};
// BuildStatusBar reads entry i into m_pStatusPanels[i] and adds panels in this order, so the first
// entry is the leftmost panel and starts at least 180 pixels wide.
constexpr StatusPanel STATUS_PANELS[TQteMainWindow::STATUS_PANEL_COUNT] = {
    {180, "Игра: <Не выбрана>"}, {120, "Шаг сетки: <нет>"}, {140, "Масштаб: < Нет >"},
    {140, "Позиция: < Нет >"},   {220, "Выбрано: < Нет >"}, {50, "0 брашей, 0 сущностей"},
};

// One tool palette button: its object name, which also selects its picture, and the hint used as
// both its text and its tooltip.
struct ToolButton
{
    const char* name;
    const char* hint;
    // A button without an action is hidden: a click on it would seem to do nothing.
    bool acts = true;
};
// Entry i becomes m_pToolButtons[i] and calls ToolButtonClick(i), so reordering entries changes
// which tool each index stands for; only the decals entry sets acts to false.
constexpr ToolButton TOOL_BUTTONS[TQteMainWindow::TOOL_BUTTON_COUNT] = {
    {"btSelectionTool", "Выделение:  ЛКМ - Выделить обьект, СКМ - перемещение по 2D вьюпортам, пробел - "
                        "копировать выделеный обьект"},
    {"btMagnifyTool", "Масштабирование: ЛКМ - масштаб +1, СКМ - масштаб = 1, ПКМ - масштаб -1"},
    {"btCameraTool", "Камера: ЛКМ + W\\A\\S\\D - навигация, СКМ - паннинг"},
    {"btEnts", "Точечные сущности: зажатие ЛКМ на объекте - перемещение, Enter - создание объекта"},
    {"btNewBrush", "Создание браша: протяжка с зажатой ЛКМ - определение области нового браша, Enter - "
                   "создание браша"},
    {"btTextureTool", "Наложение текстуры"},
    {"btApplyCurrent", "Наложить текущую текстуру на выделенный объект"},
    {"btApplyDecals", "Декали", false},
    {"btClipTool", "Разрезание: X - сменить режим, Enter - выполнить разрезание"},
    {"btVertexTool", "Манипуляция вершинами: Enter - применить изменения"},
    {"btPathTool", "Пути"},
    {"btTerrainTool", "Редактор ландшафта: протяжка с зажатой ЛКМ - определение области нового объекта, "
                      "Enter - создание объекта"},
};

// Command bars keep small pictures so that a 1024-pixel window holds them in one row; the tools are
// larger targets.
constexpr QSize COMMAND_PICTURE(16, 16);
// Used by the vertical tool palette and the compact floating-window bar.
constexpr QSize TOOL_PICTURE(24, 24);

// Creates an icon-only, auto-raised button parented to the bar and appends it. The click
// connection uses the bar as context, so it ends when the bar is destroyed, and an empty onClick
// leaves the button unconnected. The action that addWidget returns is dropped here; ShownAction
// finds it again later.
QToolButton* Button(QToolBar* bar, const char* name, const char* hint, std::function<void()> onClick = {})
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(hint));
    button->setToolTip(QString::fromUtf8(hint));
    button->setIcon(QTE_ButtonPicture(name));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    if (onClick)
        QObject::connect(button, &QToolButton::clicked, bar, [onClick = std::move(onClick)] { onClick(); });
    bar->addWidget(button);
    return button;
}

// Creates an empty toolbar owned by the window; buttons are added with Button and the bar is
// placed with AddDocked.
QToolBar* Toolbar(QWidget* owner, const char* name, const char* caption, QSize pictureSize = COMMAND_PICTURE)
{
    auto* bar = new QToolBar(QString::fromUtf8(caption), owner);
    bar->setObjectName(name);
    // Its buttons show their pictures at the bar's size.
    bar->setIconSize(pictureSize);
    return bar;
}

// Wraps contents in a dock window that can be moved or floated. Setting the features replaces Qt's
// defaults, so DockWidgetClosable is left out and the window has no close button.
QDockWidget* ToolWindow(QWidget* owner, const char* name, const char* caption, QWidget* contents)
{
    auto* window = new QDockWidget(QString::fromUtf8(caption), owner);
    window->setObjectName(name);
    window->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    window->setWidget(contents);
    // A short main window clips its tool windows instead of growing to hold them.
    contents->setMinimumSize(1, 1);
    return window;
}

// A panel at least as wide as it was laid out, wider while the window has room for its whole text.
QLabel* StatusPanel(const char* text, int width)
{
    auto* label = new QTE_ElidedLabel(QString::fromUtf8(text));
    // The minimum width keeps the panel from shrinking below its table width when the window
    // narrows.
    label->setMinimumWidth(width);
    return label;
}

// The text is the starting content: the editor console starts empty, while the external output
// console starts with an explanatory note.
QPlainTextEdit* ReadOnlyText(const char* name, const char* text = "")
{
    auto* edit = new QPlainTextEdit(QString::fromUtf8(text));
    edit->setObjectName(name);
    edit->setReadOnly(true);
    QTE_ShowNewestLineOnShowing(edit);
    return edit;
}

// A bottom page holding one control over its whole area.
QWidget* Page(const char* name, QWidget* control)
{
    // The page has no parent until addTab takes it, and zero margins let the control fill the
    // whole page.
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    return page;
}

// The bar's action that shows the button: a bar shows or hides its widgets through these.
QAction* ShownAction(QToolBar* bar, QWidget* button)
{
    // Scans the bar's actions for the one whose widget is this button and returns null when the
    // button is not on this bar.
    for (QAction* action : bar->actions())
    {
        if (bar->widgetForAction(action) == button)
            return action;
    }
    return nullptr;
}

void PopUpAtCursor(QMenu* menu)
{
    // QMenu::popup returns at once and does not wait for a choice, so the click handler ends while
    // the menu is still open.
    menu->popup(QCursor::pos());
}
} // namespace

void TQteMainWindow::BuildToolbars()
{
    // tbOpenFile, tbSelect and tbGuiLayout all go to dkToolBar1 with the same first number and
    // last numbers 0, 64 and 544.
    tbOpenFile = Toolbar(this, "tbOpenFile", "Открытие\\Создание файла");
    Button(tbOpenFile, "btNewFile", "Новый файл", [this] { miCreateNewClick(); });
    Button(tbOpenFile, "btOpenFile", "Открыть", [this] { miOpenClick(); });
    AddDocked(tbOpenFile, true, "dkToolBar1", 0, 0);

    tbSelect = Toolbar(this, "tbSelect", "Основное");
    // Turns a no-argument QTE_Document member into a click handler that calls it on the active
    // document and does nothing when ActiveDocument returns null. HideObjects and
    // TurnSelectionToBrushEntity take arguments, so their handlers are written out in full below.
    const auto document = [this](void (QTE_Document::*operation)())
    {
        return [this, operation]
        {
            if (QTE_Document* active = ActiveDocument())
                (active->*operation)();
        };
    };
    Button(tbSelect, "btSaveFile", "Сохранить", [this] { miSaveClick(); });
    Button(tbSelect, "btCut", "Вырезать", [this] { miCutClick(); });
    Button(tbSelect, "btCopy", "Копировать", [this] { miCopyClick(); });
    Button(tbSelect, "btPaste", "Вставить", [this] { miPasteClick(); });
    Button(tbSelect, "btUndo", "Отменить", [this] { miUndoClick(); });
    Button(tbSelect, "btRedo", "Повторить", [this] { miRedoClick(); });
    // HideObjects(false) hides the selection; the handler after this one passes true to hide what
    // is not selected.
    Button(tbSelect, "btHideSelected", "Скрыть выделеное",
           [this]
           {
               if (QTE_Document* active = ActiveDocument())
                   active->HideObjects(false);
           });
    Button(tbSelect, "btHideUnselected", "Скрыть невыделеное",
           [this]
           {
               if (QTE_Document* active = ActiveDocument())
                   active->HideObjects(true);
           });
    Button(tbSelect, "btShowHidden", "Показать скрытые", document(&QTE_Document::ShowAllObjects));
    Button(tbSelect, "btToggleGrid", "Включить\\Выключить сетку", [this] { miToggleClick(); });
    // pm3DGrid is read when clicked, so the menu only needs to exist by the first click.
    Button(tbSelect, "bt3DGrid", "3д сетка", [this] { PopUpAtCursor(pm3DGrid); });
    Button(tbSelect, "btIncreaseGridStep", "Увеличить шаг сетки", [this] { miIncreaseGridStepClick(); });
    Button(tbSelect, "btDecreaseGridStep", "Уменьшить шаг сетки", [this] { miDecreaseGridStepClick(); });
    Button(tbSelect, "btCarve", "Вырезать выделенным обьектом", [this] { miCarveClick(); });
    Button(tbSelect, "btDoHollow", "Преобразовать в полый обьект", [this] { miMakeHollowClick(); });
    Button(tbSelect, "btToWorldObject", "Преобразовать в мировой браш",
           document(&QTE_Document::MoveSelectionToWorld));
    Button(tbSelect, "btTurnToBrushEntity", "Преобразовать в брашевую сущность",
           [this]
           {
               if (QTE_Document* active = ActiveDocument())
                   active->TurnSelectionToBrushEntity(nullptr);
           });
    Button(tbSelect, "btGroup", "Сгруппировать", [this] { miMergeToGroupClick(); });
    Button(tbSelect, "btUngroup", "Разгруппировать", [this] { miUngroupClick(); });
    Button(tbSelect, "btAutoSelect", "Автоматические действия", [this] { PopUpAtCursor(pmAutoActions); });
    // Adds a button that flips one bool option in EditorOptions and then shows the new value on
    // that button, which it finds under tbSelect by object name. The captured name points at a
    // string literal, so it stays valid for the handler's lifetime. For example, with
    // m_bTextureLock false, a click sets it true and leaves btTextureLock checked.
    const auto toggle = [this](const char* name, const char* hint, bool QTE_EditorOptions::*option)
    {
        Button(tbSelect, name, hint,
               [this, name, option]
               {
                   EditorOptions.*option = !(EditorOptions.*option);
                   SetToggleButtonState(tbSelect->findChild<QToolButton*>(name), EditorOptions.*option);
               });
    };
    toggle("btSelectByHandle", "Выделять за хэндлы", &QTE_EditorOptions::m_bSelectByHandle);
    toggle("btIgnoreGroups", "Игнорирование групп", &QTE_EditorOptions::m_bIgnoreGroups);
    toggle("btTextureLock", "Блокировка текстур", &QTE_EditorOptions::m_bTextureLock);
    Button(tbSelect, "btGo", "Запустить компиляцию", [this] { miCompileClick(); });
    AddDocked(tbSelect, true, "dkToolBar1", 0, 64);

    tbGuiLayout = Toolbar(this, "tbGuiLayout", "Компоновка интерфейса");
    cbGuiLayout = new QComboBox(tbGuiLayout);
    cbGuiLayout->setObjectName("cbGuiLayout");
    // The 160-pixel minimum keeps an empty or short list wide enough to click.
    cbGuiLayout->setMinimumWidth(160);
    // Long layout names widen the box rather than being cut.
    cbGuiLayout->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tbGuiLayout->addWidget(cbGuiLayout);
    Button(tbGuiLayout, "btSaveLayout", "Сохранить компоновку", [this] { SaveLayoutClick(); });
    Button(tbGuiLayout, "btLoadLayout", "Загрузить компоновку", [this] { LoadLayoutClick(); });
    AddDocked(tbGuiLayout, true, "dkToolBar1", 0, 544);

    tbEditTools = Toolbar(this, "tbEditTools", "Основные инструменты", TOOL_PICTURE);
    tbEditTools->setOrientation(Qt::Vertical);
    // Each handler captures its own copy of i, so button 3 always calls ToolButtonClick(3).
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
    {
        m_pToolButtons[i] = Button(tbEditTools, TOOL_BUTTONS[i].name, TOOL_BUTTONS[i].hint,
                                   [this, i] { ToolButtonClick(i); });
        // A fixed 36 by 36 square around the 24-pixel picture gives every tool the same target;
        // being checkable lets the button stay pressed.
        m_pToolButtons[i]->setFixedSize(36, 36);
        m_pToolButtons[i]->setCheckable(true);
        if (!TOOL_BUTTONS[i].acts)
            ShownAction(tbEditTools, m_pToolButtons[i])->setVisible(false);
    }
    AddDocked(tbEditTools, true, "dkToolBar2", 0, 0);
}

void TQteMainWindow::BuildToolWindows()
{
    auto* textures = new QWidget;
    auto* texturesLayout = new QVBoxLayout(textures);
    pnTexturePreview = new TGLPanel;
    pnTexturePreview->setObjectName("pnTexturePreview");
    // The fixed 155 by 155 size keeps the preview square no matter how the dock window is resized.
    pnTexturePreview->setFixedSize(155, 155);
    texturesLayout->addWidget(pnTexturePreview);
    auto* browse = new QPushButton("...");
    browse->setObjectName("btBrowse");
    connect(browse, &QPushButton::clicked, this, [this] { btBrowseClick(); });
    auto* replace = new QPushButton(QString::fromUtf8("Заменить"));
    replace->setObjectName("btReplace");
    connect(replace, &QPushButton::clicked, this, [this] { btReplaceClick(); });
    texturesLayout->addWidget(browse);
    texturesLayout->addWidget(replace);
    tbTextures = ToolWindow(this, "tbTextures", "Текстуры", textures);
    AddDocked(tbTextures, false, "dkToolbar3", 1, 5);

    auto* objects = new QWidget;
    auto* objectsLayout = new QVBoxLayout(objects);
    cbObjectsType = new QComboBox;
    cbObjectsType->setObjectName("cbObjectsType");
    cbObjects = new QComboBox;
    cbObjects->setObjectName("cbObjects");
    seFaces = new QSpinBox;
    seFaces->setObjectName("seFaces");
    // Starts at 6 faces within 0 to 256 and stays disabled until other code enables it.
    seFaces->setRange(0, 256);
    seFaces->setValue(6);
    seFaces->setEnabled(false);
    objectsLayout->addWidget(new QLabel(QString::fromUtf8("Категории:")));
    objectsLayout->addWidget(cbObjectsType);
    objectsLayout->addWidget(new QLabel(QString::fromUtf8("Обьект:")));
    objectsLayout->addWidget(cbObjects);
    objectsLayout->addWidget(new QLabel(QString::fromUtf8("Фейсы, шт.:")));
    objectsLayout->addWidget(seFaces);
    tbBrushTools = ToolWindow(this, "tbBrushTools", "Новые обьекты", objects);
    AddDocked(tbBrushTools, false, "dkToolbar3", 1, 226);

    auto* history = new QWidget;
    auto* historyLayout = new QVBoxLayout(history);
    lbHistoryActionList = new QListWidget;
    lbHistoryActionList->setObjectName("lbHistoryActionList");
    // The handler receives the clicked row, counted from 0 at the top, rather than the item.
    connect(lbHistoryActionList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lbHistoryActionListClick(lbHistoryActionList->row(item)); });
    sbHistoryInfo = new QStatusBar;
    sbHistoryInfo->setObjectName("sbHistoryInfo");
    sbHistoryInfo->setSizeGripEnabled(false);
    // The two history panels start empty, with minimum widths of 70 and 50 pixels.
    m_pHistoryPanels[0] = StatusPanel("", 70);
    m_pHistoryPanels[1] = StatusPanel("", 50);
    sbHistoryInfo->addWidget(m_pHistoryPanels[0]);
    sbHistoryInfo->addWidget(m_pHistoryPanels[1]);
    historyLayout->addWidget(lbHistoryActionList);
    historyLayout->addWidget(sbHistoryInfo);
    tbObjects = ToolWindow(this, "tbObjects", "Обьекты", history);
    AddDocked(tbObjects, false, "dkToolbar3", 1, 371);

    // A key/value grid that nothing fills.
    vlProps = new QTableWidget(0, 2);
    vlProps->setObjectName("vlProps");
    vlProps->setHorizontalHeaderLabels({QString::fromUtf8("Ключ"), QString::fromUtf8("Значение")});
    // The starting widths are set before QTE_FitColumnsToTitles is applied to the table.
    vlProps->setColumnWidth(0, 107);
    vlProps->setColumnWidth(1, 50);
    QTE_FitColumnsToTitles(vlProps);
    twPropsEditor = ToolWindow(this, "twPropsEditor", "Свойства", vlProps);
    AddDocked(twPropsEditor, false, "dkToolbar3_2", 0, 0);

    tbCompact = Toolbar(this, "tbCompact", "Компактные плавающие окна", TOOL_PICTURE);
    tbCompact->setOrientation(Qt::Vertical);
    // The handlers read tbTextures and tbBrushTools at click time, and both are assigned earlier
    // in this method.
    btTextures =
        Button(tbCompact, "btTextures", "Текстуры", [this] { ToggleFloatingToolWindow(tbTextures); });
    btObjects = Button(tbCompact, "btObjects", "Обьекты", [this] { ToggleFloatingToolWindow(tbBrushTools); });
    for (QToolButton* button : {btTextures, btObjects})
    {
        // The compact bar names its windows beside their pictures.
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Checkable, so each button can show whether its window is currently floating.
        button->setCheckable(true);
    }
    AddDocked(tbCompact, true, "dkCompact", 0, 0);

    pgBottomControls = new QTabWidget;
    pgBottomControls->setObjectName("pgBottomControls");
    pgBottomControls->setTabPosition(QTabWidget::South);
    reConsole = ReadOnlyText("reConsole");
    reExternalIOConsole = ReadOnlyText(
        "reExternalIOConsole", "В этой панели будет выводиться стандартный вывод от запускаемых редактором "
                               "прогамм - таких как компиляторы и тому подобное.");
    pnTextureHistory = new TGLPanel;
    pnTextureHistory->setObjectName("pnTextureHistory");
    pgBottomControls->addTab(Page("tsConsole", reConsole), QString::fromUtf8("Консоль редактора"));
    pgBottomControls->addTab(Page("tsExternalStdio", reExternalIOConsole),
                             QString::fromUtf8("Внешний консольный вывод"));
    pgBottomControls->addTab(Page("tsTexturesHistory", pnTextureHistory),
                             QString::fromUtf8("Последние текстуры"));
    // Index 2 is the third tab, recent textures, so that page is shown first.
    pgBottomControls->setCurrentIndex(2);
    tbBottom = ToolWindow(this, "tbBottom", "Информация", pgBottomControls);
    // An empty widget takes the place of the dock's default title bar, hiding its caption and
    // float button.
    tbBottom->setTitleBarWidget(new QWidget);
    AddDocked(tbBottom, false, "dkToolbar4", 0, 0);
}

void TQteMainWindow::BuildStatusBar()
{
    // The panels are normal status bar widgets, added left to right in table order.
    QStatusBar* status = statusBar();
    status->setObjectName("Status");
    for (int i = 0; i < STATUS_PANEL_COUNT; ++i)
    {
        m_pStatusPanels[i] = StatusPanel(STATUS_PANELS[i].text, STATUS_PANELS[i].width);
        status->addWidget(m_pStatusPanels[i]);
    }
}

// Makes the button checkable before setting its state, since setChecked has no effect on a button
// that is not checkable; toggle buttons start out non-checkable, and the first click makes them
// checkable.
void TQteMainWindow::SetToggleButtonState(QToolButton* button, bool on)
{
    button->setCheckable(true);
    button->setChecked(on);
}
