#pragma once

#include "core/ConsolePane.h"
#include "document/DocumentOpenShell.h"
#include "document/HistoryListView.h"
#include "document/ObjectProvider.h"
#include "document/StatusText.h"
#include "document/TextureHistoryManager.h"
#include "persistence/MapStorageServices.h"
#include "ui/LayoutFiles.h"
#include "ui/MainWindowHostShell.h"
#include "ui/QtClipboardService.h"
#include "ui/QtEditorWindowServices.h"
#include "ui/QtEntityEditorServices.h"
#include "views/DocumentWindowHost.h"
#include "views/RenderThread.h"
#include "views/ViewportViewServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QTE_FocusSinkButton;
class QSpinBox;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTE_RestingBeat;
class QToolBar;
class QToolButton;
class QTE_BasicPlugin;
class QTE_ClipboardProxy;
class QTE_Document;
class QTE_DocLoaderThread;
class QTE_Game;
class QTE_MainMenuNode;
class TGLPanel;
class TQteDocumentWindow;
class TQteGameConfigWizard;
class TQteGameSelectionForm;
struct qte_texture_s;

// The editor's MDI frame: the document windows are its children. It carries the main menu, the docks of
// toolbars and tool windows with the right-hand arrangements, the bottom information pages, the status
// bar, the texture preview and history views, and starts the worker threads. While it exists it is the
// document windows' host, the status bar, the object panel, the history list, the main console pane,
// the document services, the editing windows' services, the document-open shell, the texture history's
// panel and the plug-in host's shell of the editor, and it answers the active document.
class TQteMainWindow : public QMainWindow,
                       public QTE_StatusBarService,
                       public QTE_ObjectPanel,
                       public QTE_HistoryListView,
                       public QTE_DocumentOpenShell,
                       public QTE_LayoutWindow,
                       public QTE_DocumentWindowHost,
                       public QTE_TextureHistoryPanel,
                       private QTE_ConsolePane
{
public:
    static constexpr int STATUS_PANEL_COUNT = 6;
    static constexpr int TOOL_BUTTON_COUNT = 12;
    enum RightTab
    {
        TAB_MAIN = 0,
        TAB_PROPERTIES = 1,
        TAB_COMPACT = 2
    };

    // Builds the window and runs its creation: previews, texture loader, built-in textures, render and
    // document loader threads, the layout list and the menu hotkeys. Starts without a map, disabled.
    explicit TQteMainWindow(QWidget* parent = nullptr);
    // Stops the render thread before the document windows go, then the document loader.
    ~TQteMainWindow() override;

    // Hides, disables and resets what needs an open map, and reverses it.
    void DisableDocumentUI();
    void EnableDocumentUI();
    // An on/off option on a toolbar button.
    static void SetToggleButtonState(QToolButton* button, bool on);
    // Rebuild "Плавающие окна" and "Плавающие панели инструментов".
    void FillToolWindowsMenu();
    void FillToolbarsMenu();
    // An item under "Приостановить потоки" that sets that thread's pause flag.
    void AddThreadPauseItem(const char* caption, int flag, const char* name);
    // The compact arrangement's way of showing a tool window: floating left of the cursor.
    void ToggleFloatingToolWindow(QDockWidget* window);
    // The arrangement of the right-hand tab set's chosen tab.
    void tsRightClick();
    // The layout named last by the options.
    void RestoreLastLayout();
    // Refills the layout list from layouts/*.txt.
    void RefreshLayoutList();

    // The map dialogs; false when cancelled, otherwise the chosen path. The save dialog starts in the
    // folder path names on entry.
    bool SDSaveTqm(std::string& path);
    bool ODLoadTqm(std::string& path);
    // The document window of the current MDI sub-window, or the one activated last while the frame
    // itself is inactive; null when there is none.
    TQteDocumentWindow* ActiveDocumentWindow() const;
    QTE_Document* ActiveDocument() const;
    std::vector<TQteDocumentWindow*> DocumentWindows() const;
    // Draws both preview views now, as a tick of their timer does.
    void DrawPreviews();
    // What they show may have changed: their timer beats again.
    void WakePreviews();
    // The preview views' painters, with the view's context current.
    void PaintTexturePreview();
    void PaintTextureHistory();

    // The rest of the start once the plug-ins are loaded: the recent-files menu, then the maps named on
    // the command line or, without any, the start-up screen when the options ask for it.
    void FinishStartup();
    // Rebuilds "Последние файлы" from the recent-files list.
    void FillMRUMenu();
    // Opens the command line's maps, each in a window of its own.
    void OpenCommandLineFiles();

    // File commands.
    // New: a document window for the chosen game set up as a new map; null when none was made.
    TQteDocumentWindow* miCreateNewClick();
    void miOpenClick();
    void miSaveClick();
    void miSaveAsClick();
    void miCloseCurrentDocClick();
    void miExitClick();
    // Edit, view and map commands.
    void miCutClick();
    void miCopyClick();
    void miPasteClick();
    void miUndoClick();
    void miRedoClick();
    // Ignored while the face texture window shows.
    void miDeleteClick();
    // The selection flipped horizontally or vertically, about its centre or the world origin.
    void miFlipHorOriginClick();
    void miFlipVerOriginClick();
    void miFlipHorWorldClick();
    void N3Click();
    // "Режим гизмо": the active document's box gizmo to resize, rotate or shear (laid out as resize).
    void miGizmoModeScaleClick();
    void miGizmoModeRotateClick();
    void miGizmoModeShearClick();
    void miObjectPropsClick();
    // The active map's four views back to equal shares, each showing the selection (or the map).
    void miCenterViewportsClick();
    void miToggleClick();
    void miIncreaseGridStepClick();
    void miDecreaseGridStepClick();
    void miMapPropsClick();
    // Fills and shows the map statistics window for the active document.
    void miMapStatsClick();
    // Shows the document objects window modally.
    void miDocumentObjectsClick();
    // Shows the updates window without a modal loop.
    void miCompileClick();
    void miUpdateClick();
    void miAboutClick();
    // Tools commands.
    void miMakeHollowClick();
    void miCarveClick();
    // Shows the insert object window modally.
    void miInsertObjectClick();
    void miUngroupClick();
    void miMergeToGroupClick();
    void miResumeThreadsClick();
    void miPauseThreadsClick();
    // Shows the script editor modally.
    void miScriptEditorClick();
    // Shows the settings window modally.
    void miConfigClick();
    // Tool buttons: switches the active document window's tool, or runs the button's command; then only
    // the active tool's button shows checked.
    void ToolButtonClick(int button);
    void btSelectionToolClick();
    // The chosen type's provider fills the object list; fromUser stores the choice in the active
    // document window.
    void cbObjectsTypeChange(bool fromUser);
    void cbObjectsChange(bool fromUser);
    void lbHistoryActionListClick(int row);
    // "..." of the textures window: the browser picks the current texture. "Заменить": the replace
    // window. Both need an active map.
    void btBrowseClick();
    void btReplaceClick();
    // The browser's pick through "...": the texture is queued for loading, becomes the active document's
    // current texture and its category the one the browser shows next; the previews show it at once.
    void TexturePicked(qte_texture_s* texture);

    // QTE_StatusBarService
    void SetPanelText(int panel, const char* text) override;
    // QTE_ObjectPanel
    QTE_ObjectProvider* ChosenProvider() const override;
    int ChosenObject() const override;
    int FaceCount() const override;
    void SetFaceCount(int value) override;
    int FaceCountMaximum() const override;
    void SetFaceCountMaximum(int maximum) override;
    bool FaceCountEnabled() const override;
    void EnableFaceCount(bool enabled) override;
    // QTE_HistoryListView
    void Clear() override;
    void AddEntry(const char* text, int32_t data) override;
    void SetStatusPanel(int panel, const char* text) override;
    // QTE_DocumentWindowHost
    bool KeysAllowed() const override;
    void FocusSink() override;
    bool IsMainMenuShortCut(const QKeyEvent& key) const override;
    bool ConsoleVisible() const override;
    void ToggleConsole() override;
    void SelectToolButtonClick(TQteDocumentWindow& window) override;
    // Checks the button of the tool with that id and no other (0: none).
    void SyncToolButtons(int toolId) override;
    QTE_BasicPlugin* BoundTexturePlugin() const override { return m_pBoundTexturePlugin; }
    void BindTexturePlugin(QTE_BasicPlugin* plugin) override { m_pBoundTexturePlugin = plugin; }
    void ClearObjectTypes() override;
    void ClearObjects() override;
    void AddObjectType(const char* name, QTE_ObjectProvider* provider) override;
    void SelectObjectType(int index) override;
    void SelectObject(int index) override;
    int ObjectTypeIndex() const override;
    int ObjectIndex() const override;
    void ObjectTypeChanged() override { cbObjectsTypeChange(false); }
    void ObjectChanged() override { cbObjectsChange(false); }
    QTE_HistoryListView* HistoryList() override { return this; }
    bool SaveMap(TQteDocumentWindow& window, bool withDialog) override;
    void DocumentWindowClosed(TQteDocumentWindow* window) override;
    void ShowRayTracer() override;
    // The reference-image dialog, its client area at that screen point.
    void ShowReferenceLoad(QTE_DocumentViewport* viewport, int left, int top) override;
    void ReferenceLoadSize(int& width, int& height) const override;
    // QTE_DocumentOpenShell
    QTE_Document* CreateNewDocument() override;
    void CloseStartupScreen() override;
    void CloseDocument(QTE_Document* document) override;
    bool ActivateDocumentOf(const char* path) override;
    // QTE_TextureHistoryPanel
    void ClientSize(int& width, int& height) const override;
    void CursorPos(int& x, int& y) const override;
    // QTE_LayoutWindow
    std::vector<QTE_LayoutComponent> LayoutComponents() const override;
    bool HasLayoutComponent(const std::string& name) const override;
    void ApplyLayoutKeyword(const std::string& name, QTE_LayoutKeyword keyword, const char* value) override;
    int RightTabIndex() const override;
    void SelectRightTab(int index) override;
    int BottomPageIndex() const override;
    void ShowBottomPage(int index) override;

    // The main menu as the hotkey tree sees it, and its File > Import and File > Export submenus.
    QTE_MainMenuNode* MainMenuNode() const;
    QTE_MainMenuNode* ImportMenuNode() const;
    QTE_MainMenuNode* ExportMenuNode() const;
    // The menu item of that component name; null when none has it.
    QAction* MenuItem(const char* name) const;

    QMdiArea* m_pMdiArea = nullptr;
    QMenu* miFile = nullptr;
    QMenu* miEdit = nullptr;
    QMenu* miView = nullptr;
    QMenu* miMap = nullptr;
    QMenu* miTools = nullptr;
    QMenu* miWindows = nullptr;
    QMenu* miHelp = nullptr;
    QMenu* miImport = nullptr;
    QMenu* miExport = nullptr;
    QMenu* miRecentFiles = nullptr;
    QMenu* miToolWindows = nullptr;
    QMenu* miToolbars = nullptr;
    QMenu* miPauseThreads = nullptr;
    // The popup menus of the grid and automatic-actions buttons.
    QMenu* pm3DGrid = nullptr;
    QMenu* pmAutoActions = nullptr;
    QAction* miAutoSelect = nullptr;
    QAction* miAutoBrushes = nullptr;
    QAction* miGridIn3D = nullptr;
    QAction* miGridOnBrushes = nullptr;

    QToolBar* tbOpenFile = nullptr;
    QToolBar* tbSelect = nullptr;
    QToolBar* tbGuiLayout = nullptr;
    QToolBar* tbEditTools = nullptr;
    QToolBar* tbCompact = nullptr;
    QDockWidget* tbTextures = nullptr;
    QDockWidget* tbBrushTools = nullptr;
    QDockWidget* tbObjects = nullptr;
    QDockWidget* twPropsEditor = nullptr;
    QDockWidget* tbBottom = nullptr;
    QTabBar* tsRight = nullptr;
    QTabWidget* pgBottomControls = nullptr;
    QPlainTextEdit* reConsole = nullptr;
    QPlainTextEdit* reExternalIOConsole = nullptr;
    TGLPanel* pnTexturePreview = nullptr;
    TGLPanel* pnTextureHistory = nullptr;
    QComboBox* cbGuiLayout = nullptr;
    QTableWidget* vlProps = nullptr;
    QToolButton* btTextures = nullptr;
    QToolButton* btObjects = nullptr;

    QLabel* m_pStatusPanels[STATUS_PANEL_COUNT] = {};
    QTE_FocusSinkButton* btFocusSink = nullptr;
    QComboBox* cbObjectsType = nullptr;
    QComboBox* cbObjects = nullptr;
    QSpinBox* seFaces = nullptr;
    QListWidget* lbHistoryActionList = nullptr;
    QStatusBar* sbHistoryInfo = nullptr;
    QLabel* m_pHistoryPanels[2] = {};
    // btSelectionTool .. btTerrainTool, top to bottom.
    QToolButton* m_pToolButtons[TOOL_BUTTON_COUNT] = {};
    // Draws the two preview panels when what they show changes.
    QTE_RestingBeat* PreviewHeartBeat = nullptr;
    // True from the close on; the render plug-in then leaves its worlds alone.
    bool m_bClosing = false;
    // The texture plug-in of the document window activated last; not owned.
    QTE_BasicPlugin* m_pBoundTexturePlugin = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunToolButton(int button);
    // Each document window learns whether it is the current one; the one activated runs FormActivate.
    void OnSubWindowActivated(QMdiSubWindow* window);
    // How a document window lay, to be put back so.
    struct ChildPlacement
    {
        QPointer<QMdiSubWindow> child;
        QRect geometry;
        Qt::WindowStates state;
    };
    // The other windows as they lay before the newest one was made, and the one active then: closing the
    // newest unasked (its map failed to load) puts them back, as showing a maximized window and taking it
    // away again must not move them.
    QPointer<QMdiSubWindow> m_pNewestChild;
    std::vector<ChildPlacement> m_OthersBeforeNewest;
    QPointer<QMdiSubWindow> m_pActiveBeforeNewest;
    void PutBackOthers();
    // A floating tool window or toolbar and where the layout puts it.
    struct DockedComponent
    {
        QWidget* widget;
        bool toolbar;
        std::string dock;
        int row;
        int position;
        bool visible;
    };
    struct Dock
    {
        const char* name;
        Qt::ToolBarArea toolbarArea;
        Qt::DockWidgetArea windowArea;
        bool visible;
    };

    // The document interface's switch, but for the status panels and the tool windows menu.
    void SwitchDocumentUI(bool withMap);
    void FillVisibilityMenu(QMenu* menu, bool toolbars);
    void BuildMenus();
    void BuildToolbars();
    void BuildToolWindows();
    void BuildStatusBar();
    void OnCreate();
    void StartPreviews();
    void ConnectCommands();
    void AddDocked(QWidget* widget, bool toolbar, const char* dock, int row, int position);
    DockedComponent* FindDocked(const std::string& name);
    const DockedComponent* FindDocked(const std::string& name) const;
    Dock* FindDock(const std::string& name);
    // Puts every component into its dock's Qt area in row and position order and shows what is visible
    // in a shown dock.
    void PlaceDocked();
    void UpdateDockedVisibility();
    void SetDocked(QWidget* widget, bool visible);
    void SetDockVisible(const char* dock, bool visible);
    void ApplyAutoCompact();
    // Сохранить как: the save dialog, the file the typed name writes, asked about when it exists and
    // refused when another window's map is bound to it; once written the file is bound to the window.
    bool SaveDocumentWithDialog(TQteDocumentWindow* window);
    // Сохранить onto the map's own file, asked about when another program changed it since.
    bool SaveDocumentToItsFile(TQteDocumentWindow* window);
    void SaveLayoutClick();
    void LoadLayoutClick();
    void AppendLine(const char* line) override;

    QTE_MapStorageServices m_DocumentServices;
    QTE_QtEditorWindowServices m_EditorWindowServices;
    QTE_QtEntityEditorServices m_EntityEditorServices;
    QTE_QtClipboardService m_Clipboard;
    std::unique_ptr<QTE_ClipboardProxy> m_pClipboardProxy;
    QTE_ViewportViewServices m_ViewServices;
    QTE_MainWindowHostShell m_HostShell;
    QTE_RenderThread m_RenderThread;
    std::unique_ptr<QTE_DocLoaderThread> m_pDocLoader;
    std::unique_ptr<TQteGameSelectionForm> m_pGameSelection;
    std::unique_ptr<TQteGameConfigWizard> m_pGameConfigWizard;
    std::vector<DockedComponent> m_Docked;
    std::vector<Dock> m_Docks;
    bool m_bPreviewsStarted = false;
    bool m_bShownOnce = false;
};

// Redraws each of the window's viewports whose panel has a size.
void QTE_InvalidateViewports(TQteDocumentWindow* window);

// The main window while it exists.
extern TQteMainWindow* qteMainWindow;
