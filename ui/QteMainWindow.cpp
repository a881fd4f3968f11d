#include "ui/QteMainWindow.h"

#include "core/ActiveDocument.h"
#include "core/MenuNode.h"
#include "core/PromptService.h"
#include "ui/QteConsole.h"
#include "ui/QteInputTextWindow.h"
#include "ui/QteRayTracerWindow.h"
#include "views/DocumentWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
struct StatusPanel
{
    int width;
    const char* text;
};
constexpr StatusPanel STATUS_PANELS[TQteMainWindow::STATUS_PANEL_COUNT] = {
    {180, "Игра: <Не выбрана>"}, {120, "Шаг сетки: <нет>"}, {140, "Масштаб: < Нет >"},
    {140, "Позиция: < Нет >"},   {220, "Выбрано: < Нет >"}, {50, "0 брашей, 0 сущностей"},
};

constexpr const char* TOOL_BUTTON_NAMES[TQteMainWindow::TOOL_BUTTON_COUNT] = {
    "btSelectionTool", "btMagnifyTool", "btCameraTool", "btEnts",       "btNewBrush", "btTextureTool",
    "btApplyCurrent",  "btApplyDecals", "btClipTool",   "btVertexTool", "btPathTool", "btTerrainTool",
};
enum
{
    BUTTON_SELECT = 0,
    BUTTON_MAGNIFY = 1,
    BUTTON_CAMERA = 2
};

QLabel* FixedLabel(const char* text, int width)
{
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setFixedWidth(width);
    return label;
}

TQteMainWindow* g_mainWindow = nullptr;

QTE_Document* ActiveDocument()
{
    TQteDocumentWindow* window = g_mainWindow ? g_mainWindow->ActiveDocumentWindow() : nullptr;
    return window ? window->m_pDocument.get() : nullptr;
}

// The object box as the providers fill it.
class ObjectList : public QTE_ObjectListView
{
public:
    explicit ObjectList(QComboBox& box) : m_Box(box) {}
    void AddItem(const char* text, int data) override { m_Box.addItem(QString::fromUtf8(text), data); }
    void SelectItem(int index) override { m_Box.setCurrentIndex(index); }

private:
    QComboBox& m_Box;
};

QDockWidget* ToolWindow(const char* name, const char* title, QWidget* contents)
{
    auto* dock = new QDockWidget(QString::fromUtf8(title));
    dock->setObjectName(name);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(contents);
    return dock;
}
} // namespace

TQteMainWindow::TQteMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Quillon Tovrin Editor");
    m_pMdiArea = new QMdiArea(this);
    setCentralWidget(m_pMdiArea);

    btFocusSink = new QPushButton(m_pMdiArea);
    btFocusSink->setObjectName("btFocusSink");
    btFocusSink->setGeometry(0, 0, 0, 0);

    QStatusBar* status = statusBar();
    status->setObjectName("Status");
    for (int i = 0; i < STATUS_PANEL_COUNT; ++i)
    {
        m_pStatusPanels[i] = FixedLabel(STATUS_PANELS[i].text, STATUS_PANELS[i].width);
        status->addWidget(m_pStatusPanels[i]);
    }

    tbEditTools = new QToolBar(QString::fromUtf8("Основные инструменты"), this);
    tbEditTools->setObjectName("tbEditTools");
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
    {
        m_pToolButtons[i] = new QToolButton(tbEditTools);
        m_pToolButtons[i]->setObjectName(TOOL_BUTTON_NAMES[i]);
        m_pToolButtons[i]->setFixedSize(36, 36);
        m_pToolButtons[i]->setCheckable(true);
        tbEditTools->addWidget(m_pToolButtons[i]);
    }
    addToolBar(Qt::LeftToolBarArea, tbEditTools);

    auto* objects = new QWidget;
    auto* objectsLayout = new QVBoxLayout(objects);
    cbObjectsType = new QComboBox;
    cbObjectsType->setObjectName("cbObjectsType");
    cbObjects = new QComboBox;
    cbObjects->setObjectName("cbObjects");
    seFaceCount = new QSpinBox;
    seFaceCount->setObjectName("seFaceCount");
    seFaceCount->setRange(0, 256);
    seFaceCount->setValue(6);
    seFaceCount->setEnabled(false);
    objectsLayout->addWidget(new QLabel(QString::fromUtf8("Категории:")));
    objectsLayout->addWidget(cbObjectsType);
    objectsLayout->addWidget(new QLabel(QString::fromUtf8("Обьект:")));
    objectsLayout->addWidget(cbObjects);
    objectsLayout->addWidget(new QLabel(QString::fromUtf8("Фейсы, шт.:")));
    objectsLayout->addWidget(seFaceCount);
    addDockWidget(Qt::RightDockWidgetArea, ToolWindow("tbBrushTools", "Новые обьекты", objects));

    auto* history = new QWidget;
    auto* historyLayout = new QVBoxLayout(history);
    lbHistoryActionList = new QListWidget;
    lbHistoryActionList->setObjectName("lbHistoryActionList");
    sbHistoryInfo = new QStatusBar;
    sbHistoryInfo->setObjectName("sbHistoryInfo");
    sbHistoryInfo->setSizeGripEnabled(false);
    m_pHistoryPanels[0] = FixedLabel("", 70);
    m_pHistoryPanels[1] = FixedLabel("", 50);
    sbHistoryInfo->addWidget(m_pHistoryPanels[0]);
    sbHistoryInfo->addWidget(m_pHistoryPanels[1]);
    historyLayout->addWidget(lbHistoryActionList);
    historyLayout->addWidget(sbHistoryInfo);
    addDockWidget(Qt::RightDockWidgetArea, ToolWindow("tbObjects", "Обьекты", history));

    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &TQteMainWindow::OnSubWindowActivated);
    connect(m_pToolButtons[BUTTON_SELECT], &QToolButton::clicked, this,
            &TQteMainWindow::btSelectionToolClick);
    connect(cbObjectsType, &QComboBox::activated, this, [this] { cbObjectsTypeChange(true); });
    connect(cbObjects, &QComboBox::activated, this, [this] { cbObjectsChange(true); });

    QTE_SetStatusBarService(this);
    QTE_SetObjectPanel(this);
    QTE_SetDocumentWindowHost(this);
    g_mainWindow = this;
    QTE_SetActiveDocumentQuery(ActiveDocument);
    DisableDocumentUI();
}

TQteMainWindow::~TQteMainWindow()
{
    // The MDI area activates what remains while it goes; this window is gone by then.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    QTE_SetActiveDocumentQuery(nullptr);
    g_mainWindow = nullptr;
    QTE_SetDocumentWindowHost(nullptr);
    QTE_SetStatusBarService(nullptr);
    QTE_SetObjectPanel(nullptr);
}

TQteDocumentWindow* TQteMainWindow::ActiveDocumentWindow() const
{
    QMdiSubWindow* current = m_pMdiArea->currentSubWindow();
    return current ? dynamic_cast<TQteDocumentWindow*>(current->widget()) : nullptr;
}

void TQteMainWindow::OnSubWindowActivated(QMdiSubWindow* window)
{
    TQteDocumentWindow* active = ActiveDocumentWindow();
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
    {
        if (auto* document = dynamic_cast<TQteDocumentWindow*>(sub->widget()))
            document->m_bActiveChild = document == active;
    }
    if (window && active)
        active->FormActivate();
}

void TQteMainWindow::btSelectionToolClick()
{
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
        window->SetTool(1);
    SyncToolButtons(1);
}

void TQteMainWindow::SelectToolButtonClick(TQteDocumentWindow&)
{
    btSelectionToolClick();
}

void TQteMainWindow::cbObjectsTypeChange(bool fromUser)
{
    TQteDocumentWindow* window = ActiveDocumentWindow();
    QTE_ObjectProvider* provider = ChosenProvider();
    if (!window || !provider)
        return;
    if (fromUser)
        window->m_iObjectTypeIndex = cbObjectsType->currentIndex();
    window->CreateItemMenu()->ClearChildren();
    cbObjects->clear();
    ObjectList list(*cbObjects);
    provider->FillObjectList(list);
    if (cbObjects->currentIndex() < 0 && cbObjects->count() > 0)
        cbObjects->setCurrentIndex(0);
    cbObjectsChange(false);
}

void TQteMainWindow::cbObjectsChange(bool fromUser)
{
    TQteDocumentWindow* window = ActiveDocumentWindow();
    QTE_ObjectProvider* provider = ChosenProvider();
    if (cbObjects->currentIndex() < 0 || !fromUser || !window || !provider)
        return;
    provider->OnObjectChosen(cbObjects->currentData().toInt());
    window->m_iObjectIndex = cbObjects->currentIndex();
}

bool TQteMainWindow::KeysAllowed() const
{
    // Each form that takes typed keys joins this list with its own step.
    const QWidget* active = QApplication::activeWindow();
    return active == this && !(qteInputTextWindow && active == qteInputTextWindow);
}

void TQteMainWindow::FocusSink()
{
    btFocusSink->setFocus();
}

bool TQteMainWindow::ConsoleVisible() const
{
    return qteConsole && qteConsole->isVisible();
}

void TQteMainWindow::ToggleConsole()
{
    if (qteConsole)
        qteConsole->setVisible(!qteConsole->isVisible());
}

void TQteMainWindow::ClearObjectTypes()
{
    cbObjectsType->clear();
}

void TQteMainWindow::ClearObjects()
{
    cbObjects->clear();
}

void TQteMainWindow::AddObjectType(const char* name, QTE_ObjectProvider* provider)
{
    cbObjectsType->addItem(QString::fromUtf8(name), QVariant::fromValue(static_cast<void*>(provider)));
}

void TQteMainWindow::SelectObjectType(int index)
{
    cbObjectsType->setCurrentIndex(index < cbObjectsType->count() ? index : -1);
}

void TQteMainWindow::SelectObject(int index)
{
    cbObjects->setCurrentIndex(index < cbObjects->count() ? index : -1);
}

void TQteMainWindow::DocumentWindowClosed(TQteDocumentWindow* window)
{
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
    {
        if (sub->widget() != window)
            return;
    }
    DisableDocumentUI();
}

void TQteMainWindow::DisableDocumentUI()
{
    tbEditTools->setEnabled(false);
    cbObjectsType->setEnabled(false);
    cbObjects->setEnabled(false);
}

void TQteMainWindow::EnableDocumentUI()
{
    tbEditTools->setEnabled(true);
    cbObjectsType->setEnabled(true);
    cbObjects->setEnabled(true);
}

void TQteMainWindow::ResetToolButtons()
{
    for (int i = BUTTON_MAGNIFY; i < TOOL_BUTTON_COUNT; ++i)
        m_pToolButtons[i]->setChecked(false);
}

void TQteMainWindow::SyncToolButtons(int toolId)
{
    ResetToolButtons();
    m_pToolButtons[BUTTON_SELECT]->setChecked(toolId == 1);
    if (toolId == 3)
        m_pToolButtons[BUTTON_MAGNIFY]->setChecked(true);
    else if (toolId == 2)
        m_pToolButtons[BUTTON_CAMERA]->setChecked(true);
}

bool TQteMainWindow::SDSaveTqm(std::string& path)
{
    return QTE_GetPromptService().SaveFile("Tovrin Map File|*.tqm", path);
}

void TQteMainWindow::SetPanelText(int panel, const char* text)
{
    if (panel >= 0 && panel < STATUS_PANEL_COUNT)
        m_pStatusPanels[panel]->setText(QString::fromUtf8(text));
}

QTE_ObjectProvider* TQteMainWindow::ChosenProvider() const
{
    if (cbObjectsType->currentIndex() < 0)
        return nullptr;
    return static_cast<QTE_ObjectProvider*>(cbObjectsType->currentData().value<void*>());
}

int TQteMainWindow::ChosenObject() const
{
    return cbObjects->currentIndex() < 0 ? -1 : cbObjects->currentData().toInt();
}

int TQteMainWindow::FaceCount() const
{
    return seFaceCount->value();
}

void TQteMainWindow::SetFaceCount(int value)
{
    seFaceCount->setValue(value);
}

int TQteMainWindow::FaceCountMaximum() const
{
    return seFaceCount->maximum();
}

void TQteMainWindow::SetFaceCountMaximum(int maximum)
{
    seFaceCount->setMaximum(maximum);
}

bool TQteMainWindow::FaceCountEnabled() const
{
    return seFaceCount->isEnabled();
}

void TQteMainWindow::EnableFaceCount(bool enabled)
{
    seFaceCount->setEnabled(enabled);
}

void TQteMainWindow::Clear()
{
    lbHistoryActionList->clear();
}

void TQteMainWindow::AddEntry(const char* text, int32_t data)
{
    auto* item = new QListWidgetItem(QString::fromUtf8(text), lbHistoryActionList);
    item->setData(Qt::UserRole, data);
}

void TQteMainWindow::SetStatusPanel(int panel, const char* text)
{
    if (panel >= 0 && panel < 2)
        m_pHistoryPanels[panel]->setText(QString::fromUtf8(text));
}

void TQteMainWindow::closeEvent(QCloseEvent* event)
{
    m_bClosing = true;
    QMainWindow::closeEvent(event);
}

void TQteMainWindow::ShowRayTracer()
{
    if (qteRayTracerWindow)
        qteRayTracerWindow->exec();
}
