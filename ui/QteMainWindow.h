#pragma once

#include "document/HistoryListView.h"
#include "document/ObjectProvider.h"
#include "document/StatusText.h"
#include "views/DocumentWindowHost.h"

#include <QMainWindow>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTE_BasicPlugin;

// The editor's MDI frame as far as the document windows reach it: the MDI area, the six status
// panels, the zero-size focus sink, the object lists of "Новые обьекты", the history list of
// "Обьекты", the tool buttons, the save dialog for maps and the switch of the document interface. It is
// the document windows' host and answers the active document.
class TQteMainWindow : public QMainWindow,
                       public QTE_StatusBarService,
                       public QTE_ObjectPanel,
                       public QTE_HistoryListView,
                       public QTE_DocumentWindowHost
{
public:
    static constexpr int STATUS_PANEL_COUNT = 6;
    static constexpr int TOOL_BUTTON_COUNT = 12;

    // Installs itself as the status bar, the object panel and the history list; starts without a map.
    explicit TQteMainWindow(QWidget* parent = nullptr);
    ~TQteMainWindow() override;

    // Hides and shows what needs an open map.
    void DisableDocumentUI();
    void EnableDocumentUI();
    // Clears the marks of every tool button but the select tool's.
    void ResetToolButtons();
    // The save dialog for maps; false when cancelled, otherwise the chosen path.
    bool SDSaveTqm(std::string& path);
    // The document window of the current MDI sub-window (also while the application lacks the focus);
    // null when none.
    TQteDocumentWindow* ActiveDocumentWindow() const;
    // The chosen type's provider fills the object list; fromUser stores the choice in the active
    // document window.
    void cbObjectsTypeChange(bool fromUser);
    void cbObjectsChange(bool fromUser);
    void btSelectionToolClick();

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
    bool ConsoleVisible() const override;
    void ToggleConsole() override;
    void SelectToolButtonClick(TQteDocumentWindow& window) override;
    // Marks the button of the tool with that id (1 select, 2 camera, 3 magnify).
    void SyncToolButtons(int toolId) override;
    QTE_BasicPlugin* BoundTexturePlugin() const override { return m_pBoundTexturePlugin; }
    void BindTexturePlugin(QTE_BasicPlugin* plugin) override { m_pBoundTexturePlugin = plugin; }
    void ClearObjectTypes() override;
    void ClearObjects() override;
    void AddObjectType(const char* name, QTE_ObjectProvider* provider) override;
    void SelectObjectType(int index) override;
    void SelectObject(int index) override;
    void ObjectTypeChanged() override { cbObjectsTypeChange(false); }
    void ObjectChanged() override { cbObjectsChange(false); }
    QTE_HistoryListView* HistoryList() override { return this; }
    bool RunSaveDialog(std::string& path) override { return SDSaveTqm(path); }
    void DocumentWindowClosed(TQteDocumentWindow* window) override;
    void ShowRayTracer() override;

    QMdiArea* m_pMdiArea = nullptr;
    QLabel* m_pStatusPanels[STATUS_PANEL_COUNT] = {};
    // Takes the keyboard focus so that no edit control keeps typing; never seen.
    QPushButton* btFocusSink = nullptr;
    QComboBox* cbObjectsType = nullptr;
    QComboBox* cbObjects = nullptr;
    QSpinBox* seFaceCount = nullptr;
    QListWidget* lbHistoryActionList = nullptr;
    QStatusBar* sbHistoryInfo = nullptr;
    QLabel* m_pHistoryPanels[2] = {};
    QToolBar* tbEditTools = nullptr;
    // btSelectionTool .. btTerrainTool, top to bottom.
    QToolButton* m_pToolButtons[TOOL_BUTTON_COUNT] = {};
    // True from the close on; the render plug-in then leaves its worlds alone.
    bool m_bClosing = false;
    // The texture plug-in of the document window activated last; not owned.
    QTE_BasicPlugin* m_pBoundTexturePlugin = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Each document window learns whether it is the current one; the one activated runs FormActivate.
    void OnSubWindowActivated(QMdiSubWindow* window);
};
