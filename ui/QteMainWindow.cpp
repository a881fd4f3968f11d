/*
 * Builds the editor's main frame and registers it through the global setters as the editor's
 * status bar, object panel, history list, console pane, document-window host and other services;
 * the destructor unsets each of them. The constructor builds the menus, toolbars, tool windows and
 * status bar, places the docks and wires the signals. It then disables the window and, through
 * OnCreate, starts the previews, the render thread and the document loader. The object-type and
 * object combo boxes pass the user's picks to the chosen provider and store them in the active
 * document window. An application-wide event filter wakes the preview heartbeat and routes
 * main-menu shortcuts, and closing asks each map first, then stops the render thread before the
 * document windows are deleted.
 */
#include "ui/QteMainWindow.h"

#include "core/ActiveDocument.h"
#include "core/AsyncTexLoader.h"
#include "core/ConsoleOutput.h"
#include "core/DevTextures.h"
#include "core/EditorOptions.h"
#include "core/HotkeyFile.h"
#include "core/MenuNode.h"
#include "core/ThreadPauseFlags.h"
#include "document/DocLoaderThread.h"
#include "document/Document.h"
#include "document/DocumentServices.h"
#include "persistence/ClipboardProxy.h"
#include "persistence/RecentFiles.h"
#include "plugin_host/PluginHostShell.h"
#include "ui/ConsolePaneText.h"
#include "ui/DisplayText.h"
#include "ui/FocusSinkButton.h"
#include "ui/MainMenuNode.h"
#include "ui/PreviewContent.h"
#include "ui/QteAboutWindow.h"
#include "ui/QteConsole.h"
#include "ui/QteDocumentObjectsForm.h"
#include "ui/QteGameConfigWizard.h"
#include "ui/QteGameSelectionForm.h"
#include "ui/QteInputTextWindow.h"
#include "ui/QteMapCompileWindow.h"
#include "ui/QteRayTracerWindow.h"
#include "ui/QteReferenceLoad.h"
#include "ui/QteScriptEditor.h"
#include "ui/QteSplashWindow.h"
#include "ui/QteUpdatesWindow.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/RestingBeat.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

// Set at the start of the constructor and nulled at the end of the destructor; the registered
// callbacks check it before they use the window.
TQteMainWindow* qteMainWindow = nullptr;

namespace
{
// Milliseconds between preview heartbeats while they beat.
constexpr int PREVIEW_INTERVAL_MS = 100;

// What the window's two preview panels show now.
QTE_PreviewContent ShownPreviewContent(const TQteMainWindow& window)
{
    int width = 0;
    int height = 0;
    int cursorX = 0;
    int cursorY = 0;
    window.ClientSize(width, height);
    window.CursorPos(cursorX, cursorY);
    QTE_PreviewContent content =
        QTE_ReadPreviewContent(window.ActiveDocument(), width, height, cursorX, cursorY);
    // The texture preview's size joins the content, so resizing that panel makes the next beat see
    // a change and redraw.
    content.items.push_back(static_cast<uintptr_t>(window.pnTexturePreview->width()));
    content.items.push_back(static_cast<uintptr_t>(window.pnTexturePreview->height()));
    return content;
}

QTE_Document* ActiveDocumentOfMainWindow()
{
    // Registered as the active-document query; it answers null once the main window is gone.
    return qteMainWindow ? qteMainWindow->ActiveDocument() : nullptr;
}

// The object box as the providers fill it.
class ObjectList : public QTE_ObjectListView
{
public:
    // Adapts the object combo box for a provider: each item's data is the int the provider gives,
    // which ChosenObject reads back.
    explicit ObjectList(QComboBox& box) : m_Box(box) {}
    void AddItem(const char* text, int data) override { m_Box.addItem(QString::fromUtf8(text), data); }
    void SelectItem(int index) override { m_Box.setCurrentIndex(index); }

private:
    QComboBox& m_Box;
};

// Shows a form beside the main window, in front, once it exists.
void ShowModeless(QWidget* form)
{
    // Forms not yet made are skipped.
    if (!form)
        return;
    form->show();
    form->raise();
    form->activateWindow();
}
} // namespace

TQteMainWindow::TQteMainWindow(QWidget* parent) : QMainWindow(parent)
{
    // Set first, so code reached while the window is being built can already find it.
    qteMainWindow = this;
    setObjectName("qteMainWindow");
    setWindowTitle("Quillon Tovrin Editor");
    // Each named dock with its toolbar area, its tool-window area and whether it starts shown; of
    // the right-hand docks, only dkToolbar3 starts shown.
    m_Docks = {
        {"dkToolBar1", Qt::TopToolBarArea, Qt::TopDockWidgetArea, true},
        {"dkToolBar2", Qt::LeftToolBarArea, Qt::LeftDockWidgetArea, true},
        {"dkToolbar3", Qt::RightToolBarArea, Qt::RightDockWidgetArea, true},
        {"dkToolbar3_2", Qt::RightToolBarArea, Qt::RightDockWidgetArea, false},
        {"dkCompact", Qt::RightToolBarArea, Qt::RightDockWidgetArea, false},
        {"dkToolbar4", Qt::BottomToolBarArea, Qt::BottomDockWidgetArea, true},
    };

    // The client is the MDI area with the vertical tab bar to its right, with no margins or
    // spacing between them.
    auto* client = new QWidget(this);
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    m_pMdiArea = new QMdiArea(client);
    clientLayout->addWidget(m_pMdiArea);
    tsRight = new QTabBar(client);
    tsRight->setObjectName("tsRight");
    tsRight->setShape(QTabBar::RoundedEast);
    for (const char* tab : {"Основные", "Свойства", "Компактно"})
        tsRight->addTab(QString::fromUtf8(tab));
    clientLayout->addWidget(tsRight, 0, Qt::AlignTop);
    setCentralWidget(client);
    // A zero-sized button inside the MDI area: FocusSink moves the keyboard focus to it, away from
    // any control, without showing anything.
    btFocusSink = new QTE_FocusSinkButton(m_pMdiArea);
    btFocusSink->setObjectName("btFocusSink");
    btFocusSink->setGeometry(0, 0, 0, 0);

    // The controls are built before PlaceDocked puts them into their docks and before the connects
    // below, which use cbObjectsType and cbObjects.
    BuildMenus();
    BuildToolbars();
    BuildToolWindows();
    // The right-hand tool windows reach down to the status bar: beside the information area they have
    // the height to show their controls whole on a 768-pixel screen.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    BuildStatusBar();
    PlaceDocked();
    connect(tsRight, &QTabBar::tabBarClicked, this,
            [this](int index)
            {
                // Sets the clicked tab first, so that tsRightClick reads the new index.
                tsRight->setCurrentIndex(index);
                tsRightClick();
            });

    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &TQteMainWindow::OnSubWindowActivated);
    // activated fires only for the user's picks and never for setCurrentIndex, so fromUser is true
    // here.
    connect(cbObjectsType, &QComboBox::activated, this, [this] { cbObjectsTypeChange(true); });
    connect(cbObjects, &QComboBox::activated, this, [this] { cbObjectsChange(true); });

    // From here on the window serves the editor through these setters; the destructor unsets each
    // one.
    QTE_SetStatusBarService(this);
    QTE_SetObjectPanel(this);
    QTE_SetTextureHistoryPanel(this);
    QTE_SetMainConsolePane(this);
    QTE_SetDocumentServices(&m_DocumentServices);
    QTE_SetEditorWindowServices(&m_EditorWindowServices);
    QTE_SetEntityEditorServices(&m_EntityEditorServices);
    QTE_SetDocumentOpenShell(this);
    QTE_SetViewServices(&m_ViewServices);
    QTE_SetPluginHostShell(&m_HostShell);
    QTE_SetDocumentWindowHost(this);
    QTE_SetActiveDocumentQuery(ActiveDocumentOfMainWindow);
    QTE_SetRecentFilesMenuRebuild(
        []
        {
            if (qteMainWindow)
                qteMainWindow->FillMRUMenu();
        });
    QTE_Printf("Главное окно создано");
    // The window starts as if no map were open.
    DisableDocumentUI();
    // Enabled once the plug-ins are loaded.
    setEnabled(false);
    m_pClipboardProxy = std::make_unique<QTE_ClipboardProxy>(&m_Clipboard);
    // Sees every event of the application; it is removed in the destructor.
    qApp->installEventFilter(this);
    // Runs last, after the services are registered.
    OnCreate();
}

void TQteMainWindow::OnCreate()
{
    // Returns at once while the preview panel has no context yet; showEvent calls it again on the
    // first showing.
    StartPreviews();
    m_RenderThread.Start();
    m_pDocLoader = std::make_unique<QTE_DocLoaderThread>();
    m_pDocLoader->Start();
    AddThreadPauseItem("Загрузчик текстур", QTE_PAUSE_TEXTURE_LOADER, "miPauseTextureLoader");
    AddThreadPauseItem("Загрузчик документов", QTE_PAUSE_DOCUMENT_LOADER, "miPauseDocumentLoader");
    AddThreadPauseItem("Отрисовщик", QTE_PAUSE_RENDER_THREAD, "miPauseRenderer");
    // Runs the resume command once the three pause items exist.
    miResumeThreadsClick();
    RefreshLayoutList();
    QTE_RegisterMenuHotkeys(MainMenuNode());
    miAutoSelect->setChecked(EditorOptions.m_bAutoSelect);
    miAutoBrushes->setChecked(EditorOptions.m_bAutoBrushes);
}

// The texture preview's context is the process's first, so the shared one, and must exist before the
// texture loader starts. A native panel has one only once it is shown: then this runs from the first
// showing.
void TQteMainWindow::StartPreviews()
{
    // Runs only once. It also returns while the preview panel has no context, so a later call can
    // still start it.
    if (m_bPreviewsStarted || !pnTexturePreview->Context())
        return;
    m_bPreviewsStarted = true;
    // The history panel's context is made right after the preview's, so the preview's stays the
    // first.
    pnTextureHistory->Context();
    // Each panel renders a frame with its own context when it paints.
    for (TGLPanel* panel : {pnTexturePreview, pnTextureHistory})
        panel->PaintCallback = [](TGLPanel* sender)
        {
            if (qe_gl_context_descriptor_s* context = sender->Context())
                qe_gl_render_frame(context);
        };
    pnTexturePreview->setPaintCallback(
        []
        {
            if (qteMainWindow)
                qteMainWindow->PaintTexturePreview();
        });
    pnTextureHistory->setPaintCallback(
        []
        {
            if (qteMainWindow)
                qteMainWindow->PaintTextureHistory();
        });
    // Both panels are drawn once before the texture loader and the built-in textures start.
    DrawPreviews();
    AsyncTexLoader_Start();
    DevTex_Init();
    // Drawing both panels is a GL frame each: a beat draws only what changed, or the loading animation.
    // It beats on while a texture shown is loading or the pointer is over the history, whose thumbnail
    // under it is marked; otherwise it rests until input, a panel entered, left or resized or another
    // map activated wakes it.
    PreviewHeartBeat = new QTE_RestingBeat(this, "PreviewHeartBeat", PREVIEW_INTERVAL_MS,
                                           [this, shown = QTE_PreviewContent()]() mutable
                                           {
                                               QTE_PreviewContent content = ShownPreviewContent(*this);
                                               const bool again =
                                                   content.animated || pnTextureHistory->underMouse();
                                               // Content that is unchanged and not animated draws
                                               // nothing, though the beat may go on while the
                                               // pointer is over the history.
                                               if (content.animated || content != shown)
                                               {
                                                   shown = std::move(content);
                                                   DrawPreviews();
                                               }
                                               return again;
                                           });
}

TQteMainWindow::~TQteMainWindow()
{
    // The MDI area activates what remains while it goes; this window is gone by then.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    // The heartbeat must not reach a document window that is going.
    m_RenderThread.Stop();
    // The document loader goes after the render thread and before the document windows.
    m_pDocLoader.reset();
    // Sub-windows are deleted while the services are still registered; each hook the constructor
    // set is unset only after that.
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
        delete window;
    m_pClipboardProxy.reset();
    QTE_SetRecentFilesMenuRebuild(nullptr);
    QTE_SetActiveDocumentQuery(nullptr);
    QTE_SetDocumentWindowHost(nullptr);
    QTE_SetPluginHostShell(nullptr);
    QTE_SetViewServices(nullptr);
    QTE_SetDocumentOpenShell(nullptr);
    QTE_SetEditorWindowServices(nullptr);
    QTE_SetEntityEditorServices(nullptr);
    QTE_SetDocumentServices(nullptr);
    QTE_SetMainConsolePane(nullptr);
    QTE_SetObjectPanel(nullptr);
    QTE_SetTextureHistoryPanel(nullptr);
    QTE_SetStatusBarService(nullptr);
    qteMainWindow = nullptr;
}

void TQteMainWindow::DrawPreviews()
{
    for (TGLPanel* panel : {pnTexturePreview, pnTextureHistory})
    {
        // A panel without a descriptor is skipped; FrameDrawn follows each frame that is rendered.
        if (qe_gl_context_descriptor_s* context = panel->descriptor())
        {
            qe_gl_render_frame(context);
            panel->FrameDrawn();
        }
    }
}

void TQteMainWindow::OnSubWindowActivated(QMdiSubWindow* window)
{
    WakePreviews();
    TQteDocumentWindow* active = ActiveDocumentWindow();
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
    {
        // Only the active document window gets true; sub-windows that hold anything else are
        // skipped.
        if (auto* document = dynamic_cast<TQteDocumentWindow*>(sub->widget()))
            document->m_bActiveChild = document == active;
    }
    // window is null when the MDI area loses activation; FormActivate runs only for a real
    // activation that has a document window.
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
    // The point-entity list holds one type, and the primitives' choice is not its to change.
    if (fromUser && provider->Kind() != PROVIDER_POINT_ENTITIES)
        window->m_iObjectTypeIndex = cbObjectsType->currentIndex();
    // The window's create-item menu is emptied before the list is refilled from the provider.
    window->CreateItemMenu()->ClearChildren();
    cbObjects->clear();
    ObjectList list(*cbObjects);
    provider->FillObjectList(list);
    // When the provider selected nothing, the first item is chosen.
    if (cbObjects->currentIndex() < 0 && cbObjects->count() > 0)
        cbObjects->setCurrentIndex(0);
    cbObjectsChange(false);
}

void TQteMainWindow::cbObjectsChange(bool fromUser)
{
    TQteDocumentWindow* window = ActiveDocumentWindow();
    QTE_ObjectProvider* provider = ChosenProvider();
    // Only a user's pick reaches the provider and is stored; calls with fromUser false stop here.
    if (cbObjects->currentIndex() < 0 || !fromUser || !window || !provider)
        return;
    // The item data, not the row: the value the provider gave with AddItem.
    provider->OnObjectChosen(cbObjects->currentData().toInt());
    // Each list keeps its own choice: a class's place among the point entities names no primitive.
    if (provider->Kind() == PROVIDER_POINT_ENTITIES)
        window->m_iPointClassIndex = cbObjects->currentIndex();
    else
        window->m_iObjectIndex = cbObjects->currentIndex();
}

bool TQteMainWindow::KeysAllowed() const
{
    // Keys reach the views only when typed into this window. The application's active window is not
    // asked for that: after a modal form closes it may still be the hidden form. Each form that takes
    // typed keys joins this list with its own step.
    const QWidget* active = QApplication::activeWindow();
    return !(qteInputTextWindow && active == qteInputTextWindow && active->isVisible());
}

void TQteMainWindow::FocusSink()
{
    btFocusSink->setFocus();
}

bool TQteMainWindow::IsMainMenuShortCut(const QKeyEvent& key) const
{
    // A key with no shortcut code gives 0, which is never looked up.
    const uint16_t shortCut = QTE_ShortCutOfKey(&key);
    return shortCut != 0 && MainMenuNode()->FindShortCut(shortCut) != nullptr;
}

bool TQteMainWindow::ConsoleVisible() const
{
    // False while the console form does not exist.
    return qteConsole && qteConsole->isVisible();
}

void TQteMainWindow::ToggleConsole()
{
    // Nothing happens when the console form was not made.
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
    // An index past the end clears the choice: with 3 items, index 5 becomes -1.
    cbObjectsType->setCurrentIndex(index < cbObjectsType->count() ? index : -1);
}

void TQteMainWindow::SelectObject(int index)
{
    cbObjects->setCurrentIndex(index < cbObjects->count() ? index : -1);
}

int TQteMainWindow::ObjectTypeIndex() const
{
    return cbObjectsType->currentIndex();
}

int TQteMainWindow::ObjectIndex() const
{
    return cbObjects->currentIndex();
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
    SwitchDocumentUI(false);
    // No map, no active tool.
    SyncToolButtons(0);
    // Panel numbers: 0 game, 1 grid step, 2 zoom, 3 position, 4 selection, 5 brush and entity
    // counts.
    SetPanelText(0, "Игра: <Не выбрана>");
    SetPanelText(2, "Приближение: < Нет >");
    SetPanelText(1, "Шаг сетки: <нет>");
    SetPanelText(3, "Позиция: < Нет >");
    SetPanelText(4, "Выбрано: < Нет >");
    // Nothing of the last map closed stays: its counts and its history.
    SetPanelText(5, "0 брашей, 0 сущностей");
    // Empties the history list; the history's two status panels are blanked next.
    Clear();
    SetStatusPanel(0, "");
    SetStatusPanel(1, "");
}

void TQteMainWindow::EnableDocumentUI()
{
    SwitchDocumentUI(true);
    // Only enabling rebuilds the tool windows menu.
    FillToolWindowsMenu();
}

void TQteMainWindow::SwitchDocumentUI(bool withMap)
{
    // Without a map, the map menus and the Windows menu's items are hidden, not disabled.
    for (QMenu* menu : {miEdit, miMap, miView})
        menu->menuAction()->setVisible(withMap);
    for (QAction* item : miWindows->actions())
        item->setVisible(withMap);
    for (const char* name :
         {"miMakeHollow", "miUngroup", "miMergeToGroup", "miScriptEditor", "miInsertObject", "miCarve"})
        MenuItem(name)->setVisible(withMap);
    // These file items stay visible and are only disabled.
    for (const char* name : {"miSave", "miSaveAs", "miCloseCurrentDoc"})
        MenuItem(name)->setEnabled(withMap);
    // The menu itself, so that enabling the window does not enable it again.
    miExport->setEnabled(withMap);
    for (QWidget* control : {static_cast<QWidget*>(tbEditTools), static_cast<QWidget*>(cbObjectsType),
                             static_cast<QWidget*>(cbObjects), static_cast<QWidget*>(tbSelect)})
        control->setEnabled(withMap);
    // The select toolbar's own actions are switched as well as the toolbar widget.
    for (QAction* item : tbSelect->actions())
        item->setEnabled(withMap);
}

TQteDocumentWindow* TQteMainWindow::ActiveDocumentWindow() const
{
    // While the frame itself is inactive (hidden, or another program's window has the focus) the
    // child activated last counts.
    QMdiSubWindow* window = m_pMdiArea->currentSubWindow();
    // In activation-history order, the last entry is the window activated most recently.
    const QList<QMdiSubWindow*> history = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (!window && !history.isEmpty())
        window = history.last();
    // A sub-window that holds no document window gives null.
    return window ? dynamic_cast<TQteDocumentWindow*>(window->widget()) : nullptr;
}

QTE_Document* TQteMainWindow::ActiveDocument() const
{
    TQteDocumentWindow* window = ActiveDocumentWindow();
    return window ? window->m_pDocument.get() : nullptr;
}

std::vector<TQteDocumentWindow*> TQteMainWindow::DocumentWindows() const
{
    std::vector<TQteDocumentWindow*> windows;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
    {
        if (auto* document = dynamic_cast<TQteDocumentWindow*>(window->widget()))
            windows.push_back(document);
    }
    return windows;
}

void TQteMainWindow::SetPanelText(int panel, const char* text)
{
    // Panels 0 to 5; other numbers are ignored.
    if (panel >= 0 && panel < STATUS_PANEL_COUNT)
        m_pStatusPanels[panel]->setText(QString::fromUtf8(text));
}

QTE_ObjectProvider* TQteMainWindow::ChosenProvider() const
{
    if (cbObjectsType->currentIndex() < 0)
        return nullptr;
    // The provider pointer that AddObjectType stored as void*, cast back.
    return static_cast<QTE_ObjectProvider*>(cbObjectsType->currentData().value<void*>());
}

int TQteMainWindow::ChosenObject() const
{
    // -1 when nothing is chosen; otherwise the provider's item data, not the row.
    return cbObjects->currentIndex() < 0 ? -1 : cbObjects->currentData().toInt();
}

int TQteMainWindow::FaceCount() const
{
    return seFaces->value();
}

void TQteMainWindow::SetFaceCount(int value)
{
    seFaces->setValue(value);
}

int TQteMainWindow::FaceCountMaximum() const
{
    return seFaces->maximum();
}

void TQteMainWindow::SetFaceCountMaximum(int maximum)
{
    seFaces->setMaximum(maximum);
}

bool TQteMainWindow::FaceCountEnabled() const
{
    return seFaces->isEnabled();
}

void TQteMainWindow::EnableFaceCount(bool enabled)
{
    seFaces->setEnabled(enabled);
}

void TQteMainWindow::Clear()
{
    lbHistoryActionList->clear();
}

void TQteMainWindow::AddEntry(const char* text, int32_t data)
{
    auto* item = new QListWidgetItem(QString::fromUtf8(text), lbHistoryActionList);
    // The entry's data is kept under Qt::UserRole of the list item.
    item->setData(Qt::UserRole, data);
}

void TQteMainWindow::SetStatusPanel(int panel, const char* text)
{
    // Only the history bar's two panels, 0 and 1; other numbers are ignored.
    if (panel >= 0 && panel < 2)
        m_pHistoryPanels[panel]->setText(QString::fromUtf8(text));
}

void TQteMainWindow::AppendLine(const char* line)
{
    // Lines go through QTE_DisplayText before the console pane takes them.
    QTE_AppendConsolePaneLine(reConsole, QTE_DisplayText(line));
}

void TQteMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Runs once: the first showing starts the previews, sets the toolbar toggles from the options
    // and restores the last layout.
    if (m_bShownOnce)
        return;
    m_bShownOnce = true;
    StartPreviews();
    SetToggleButtonState(tbSelect->findChild<QToolButton*>("btTextureLock"), EditorOptions.m_bTextureLock);
    SetToggleButtonState(tbSelect->findChild<QToolButton*>("btIgnoreGroups"), EditorOptions.m_bIgnoreGroups);
    SetToggleButtonState(tbSelect->findChild<QToolButton*>("btSelectByHandle"),
                         EditorOptions.m_bSelectByHandle);
    SetToggleButtonState(tbSelect->findChild<QToolButton*>("btAutoSelect"), EditorOptions.m_bAutoSelect);
    RestoreLastLayout();
}

void TQteMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The right-hand arrangement is applied again for the new size, and the compact one too when
    // the options ask for it.
    tsRightClick();
    if (EditorOptions.m_bUseAutoUICompact)
        ApplyAutoCompact();
}

void TQteMainWindow::closeEvent(QCloseEvent* event)
{
    for (TQteDocumentWindow* window : DocumentWindows())
    {
        // One map that refuses cancels the whole close, and no window is deleted.
        if (!window->FormCloseQuery())
        {
            event->ignore();
            return;
        }
    }
    // The script editor's text goes with the editor.
    if (qteScriptEditor && !qteScriptEditor->CloseQuery())
    {
        event->ignore();
        return;
    }
    if (qteSplashWindow)
        qteSplashWindow->close();
    // Set before the document windows are deleted below.
    m_bClosing = true;
    // The heartbeat must not reach the document windows while they go.
    m_RenderThread.Stop();
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
        delete window;
    QMainWindow::closeEvent(event);
    // The message loop ends with the main window, whatever other window is shown.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TQteMainWindow::WakePreviews()
{
    // Null until StartPreviews has run.
    if (PreviewHeartBeat)
        PreviewHeartBeat->Wake();
}

// Events that may change what is shown wake the previews. Menu shortcuts of the main window and its
// document windows; key releases go on to the active document window.
bool TQteMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool previewPanel = watched == pnTexturePreview || watched == pnTextureHistory;
    if (QTE_EventMayChangeWhatIsShown(type) ||
        (previewPanel && (type == QEvent::Enter || type == QEvent::Leave || type == QEvent::Resize)))
        WakePreviews();
    // Key presses count only in this window's own widgets, which include the document windows as
    // MDI children, and only while the window is enabled and no modal form is open; a press that a
    // menu item takes goes no further.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && isEnabled() && !QApplication::activeModalWidget())
    {
        if (MainMenuNode()->TriggerShortCut(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TQteMainWindow::ShowRayTracer()
{
    // Modal; nothing happens when the ray tracer window was not made.
    if (qteRayTracerWindow)
        qteRayTracerWindow->exec();
}

void TQteMainWindow::ShowReferenceLoad(QTE_DocumentViewport* viewport, int left, int top)
{
    if (!qteReferenceLoad)
        return;
    // The dialog takes its fixed client size at the point given, set before it shows for the
    // viewport.
    qteReferenceLoad->setGeometry(left, top, TQteReferenceLoad::CLIENT_WIDTH,
                                  TQteReferenceLoad::CLIENT_HEIGHT);
    qteReferenceLoad->ShowForViewport(static_cast<QTE_Viewport*>(viewport));
}

void TQteMainWindow::ReferenceLoadSize(int& width, int& height) const
{
    width = TQteReferenceLoad::CLIENT_WIDTH;
    height = TQteReferenceLoad::CLIENT_HEIGHT;
}

void TQteMainWindow::miDocumentObjectsClick()
{
    // Modal; nothing happens when the form was not made.
    if (qteDocumentObjectsForm)
        qteDocumentObjectsForm->exec();
}

void TQteMainWindow::miCompileClick()
{
    QTE_ShowMapCompileWindow();
}

void TQteMainWindow::miAboutClick()
{
    // Modeless, raised and activated.
    ShowModeless(qteAboutWindow);
}

void TQteMainWindow::miUpdateClick()
{
    ShowModeless(qteUpdatesWindow);
}
