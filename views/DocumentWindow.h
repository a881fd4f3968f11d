#pragma once

#include "core/common/Vector.h"
#include "document/DocumentViews.h"
#include "document/DocumentWindowLink.h"

#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QPushButton;
class QTE_RestingBeat;
class QTE_Document;
class QTE_Game;
class QTE_HotkeyExecutor;
class QTE_QtMenuNode;
class QTE_Tool;
class QTE_Viewport;
class TGLPanel;
struct QTE_ViewportRedrawState;
struct qte_textures_category_s;

// The window that shows one open map in four viewports, each on its own GL panel with its "Режим"
// button and two hidden scroll bars. It owns the document and the viewports; the active tool is one
// of the process-wide tools.
class TQteDocumentWindow : public QWidget, public QTE_DocumentWindowLink, public QTE_DocumentViews
{
public:
    static constexpr int VIEWPORT_COUNT = QTE_DocumentViews::VIEWPORT_COUNT;

    // pnViewport1..pnViewport4, btViewPort1Mode..btViewPort4Mode; the scroll bars are found by their
    // names "sb1H".."sb4V".
    TGLPanel* m_pPanels[VIEWPORT_COUNT] = {};
    QPushButton* m_pModeButtons[VIEWPORT_COUNT] = {};
    // The "Режим" button's menu and the right-button menu; their render-type items in the order of
    // the render types 1..7, their projection items in the order of the view modes 0..3.
    QMenu* PopupViewportMode = nullptr;
    QMenu* PopupRightButton = nullptr;
    QMenu* miEnts = nullptr;
    // The brush tool's right-button menu: one item that creates the chosen object in the box.
    QMenu* pmCreateBrush = nullptr;
    QAction* miCreateObject = nullptr;
    QAction* miCreateSelectedObject = nullptr;
    QAction* miLoadReference = nullptr;
    QAction* miRayTracer = nullptr;
    QAction* miObjectProps = nullptr;
    QAction* m_RenderTypeItems[2][7] = {};
    QAction* m_ProjectionItems[2][4] = {};
    // The caption follows the document's state: a beat a tenth of a second after input or a change of
    // the map, resting in between.
    QTE_RestingBeat* tmrKeys = nullptr;

    std::unique_ptr<QTE_HotkeyExecutor> m_pHotkeys;
    // 1 the gap between the columns, 2 the gap between the rows, 3 their crossing; 0 while not dragging.
    int m_iSplitterMode = 0;

    // Screen pixels of the cursor when a viewport captured it.
    Vector m_vSavedCursorPos;
    // Camera navigation: presses capture the viewport instead of reaching the tool.
    bool m_bCameraMode = false;
    // The camera tool is the chosen one: each press starts camera navigation again, so that a press
    // that moves the camera never reaches the tool below it, whose pick would select.
    bool m_bCameraToolChosen = false;
    // Screen pixels of the last right-button menu.
    Vector m_vContextMenuPos;
    // The viewport the last "Режим" button or right-button menu was opened for; not owned.
    QTE_Viewport* m_pMenuViewport = nullptr;
    // The game chosen for the map; not owned.
    QTE_Game* m_pGame = nullptr;
    std::unique_ptr<QTE_Viewport> m_pViewports[VIEWPORT_COUNT];
    bool m_bDestroying = false;
    int m_iGridStep = 32;
    int m_iGridExponent = 5;
    bool m_bGridOn = true;
    // One of the process-wide tools; null until the first activation.
    QTE_Tool* m_pActiveTool = nullptr;
    std::unique_ptr<QTE_Document> m_pDocument;
    // The main window's active document window.
    bool m_bActiveChild = false;
    std::string m_sFileText;
    // Width share of the left column and height share of the top row, percent.
    Vector m_vLayout{50.0f, 50.0f, 0.0f};
    bool m_bSplitterDragging = false;
    // The last heartbeat left the views at rest: the time the heartbeat rested is no frame's time.
    bool m_bViewsResting = true;
    // A change asked for the views to be redrawn: the status line names the selection anew once the
    // frames that show the change (and the picks and tool edits they run) are drawn.
    bool m_bSelectionStatusStale = false;
    // 1 while down: mouse buttons by code (0 left, 1 middle, 2 right).
    uint8_t m_MouseButtons[32] = {};
    // The main window's object-type and object selections in the primitives' lists, restored at
    // activation, and the class chosen in the point-entity list (-1 before any), restored when that tool
    // is chosen: each list keeps its own choice.
    int m_iObjectTypeIndex = 0;
    int m_iObjectIndex = 0;
    int m_iPointClassIndex = -1;
    // Not owned.
    qte_textures_category_s* m_pTextureCategory = nullptr;

    // Four viewports: 3D (textured, camera at (-500, -500, 500) looking along (45, 0, 45)), then XY,
    // XZ and YZ in wireframe; each panel's paint redraws its viewport.
    explicit TQteDocumentWindow(QWidget* parent = nullptr);
    ~TQteDocumentWindow() override;

    // The viewport whose panel is under the cursor; null over none.
    QTE_Viewport* ViewportUnder() const;
    // The viewport whose panel is that widget; null for any other.
    QTE_Viewport* ViewportFromHandle(const QObject* widget) const;
    int IndexOfViewport(const QTE_DocumentViewport* viewport) const;

    // Id 2 only switches camera mode on; any other id switches it off and makes that tool active.
    void SetTool(int id);
    // The tool whose button shows checked: 2 in camera mode, else the active tool's id (0 none).
    int ShownToolId() const;
    // The main window's tool buttons show this window's tool while it is the active child.
    void ShowToolOnButtons() const;
    // The window is the active child and no tool window holds the keyboard.
    bool KeysAllowed() const;
    // The application's input as the window sees it: keys, buttons, motion and the wheel; true when
    // the event was taken.
    bool EventsMessage(QObject* watched, QEvent* event);
    // Each returns the handled flag.
    // menuShortCut: the key is the main window's, which acts on it under every tool.
    bool HandleKeyDown(uint8_t key, bool menuShortCut);
    bool HandleKeyUp(uint8_t key);
    // Every key counts as up again and the held commands (camera moves) end.
    void ReleaseKeys();
    bool HandleMouseDown(unsigned int message, QTE_Viewport* viewport);
    bool HandleMouseUp(unsigned int message, QTE_Viewport* viewport);
    bool HandleMouseWheel(int delta);
    // Status panels, tool, texture plug-in, object lists and history of the window just activated.
    void FormActivate();
    // The close question: a changed map with content is offered to be saved first; true when the
    // window may close.
    bool FormCloseQuery();
    // The caption shows the file text, with "*" while the map is changed.
    void tmrKeysTimer();
    // The main window's object lists with the document's providers of that kind: the primitives with
    // the saved choices, the point-entity classes with the saved or the provider's choice handed to the
    // active tool.
    void FillObjectTypes();
    void FillPointObjectTypes();
    void ShowContextMenu(QTE_DocumentViewport* viewport) override;
    void PopupCreateBrush(int screenX, int screenY) override;
    void btViewPort1ModeClick(int index);
    void PopupViewportModePopup();
    void PopupRightButtonPopup();
    // Render type (1..7) or view mode (0..3) of the menu viewport from a menu item.
    void SetMenuRenderType(int renderType);
    void SetMenuViewMode(int viewMode);
    void miCreateSelectedObjectClick();
    void miCreateItemClick();
    void miObjectPropsClick();
    void miRayTracerClick();
    void miLoadReferenceClick();
    // Stops the panel's viewport moving and panning.
    void pnViewport4MouseLeave(int index);

    void RequestRedraw() override;
    void RefreshHistoryList() override;
    bool IsKeyDown(int virtualKey) const override;
    QTE_MenuNode* CreateItemMenu() override;
    void SetCreateSelectedCaption(const char* caption) override;
    bool ContextMenuPoint(QTE_DocumentViewport*& viewport, float& x, float& y) const override;
    void SetPointEntityClass(const char* name, QTE_ObjectClassDescriptor* objectClass) override;
    bool IsClosing() const override { return m_bDestroying; }
    void SetFileName(const char* name) override;
    QTE_DocumentViewport* ViewportUnderCursor() const override;
    QTE_DocumentViewport* FirstViewport() const override { return Viewport(0); }
    int GridStep() const override { return m_iGridStep; }
    int ActiveToolId() const override;
    QTE_DocumentTool* ActiveTool() const override;
    QTE_DocumentViewport* Viewport(int index) const override;
    bool GridSnapOn() const override { return m_bGridOn; }
    bool CursorClientPosition(const QTE_DocumentViewport* viewport, float& x, float& y) const override;
    QTE_RecordedView* GetRecordedView(int index) override;

    // Lays the four panels out for the window's outer size (its sub-window's when it has one).
    void FormResize();
    // The viewport's panel takes the whole client area, or the layout returns to halves.
    void ToggleMaximizedViewport(const QTE_DocumentViewport* viewport);
    // Redraws, when the window is the shown, whole active child with the splitter at rest, each
    // viewport that needs it, then keeps the map's edit time. True while a viewport still needs a
    // redraw.
    bool HeartBeatTimer() override;
    void MapLoaded() override;
    // Every view shows the selection, or the whole map while nothing is selected.
    void CentreViews();
    // True while a viewport still needs a redraw after this one.
    bool RedrawViewports();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The splitter in the gaps between the panels.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The close question; the last window switches the document interface off.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    // What the redraw decision learns of the viewport.
    QTE_ViewportRedrawState RedrawStateOf(const QTE_Viewport& viewport) const;
    // The view menu's (0 "Режим" button's, 1 right button's) projection and render-type items checked
    // as the menu viewport draws.
    void CheckMenuViewportItems(int menu);
    void EndSimulation(QTE_Viewport* viewport);
    // A press's pick waits for the next frame of its view. A release that came before that frame would
    // end a drag not begun yet, and the pick would then begin one that no release ends: the view draws
    // that frame first.
    void DrawPendingPick();
    bool AnyViewportCaptured() const;
    // A part of the 3D gizmo is being dragged.
    bool GizmoDragged() const;
    // The box around the map's objects, or around the selected ones; false when there are none.
    bool ObjectsBox(bool selectedOnly, Vector& mins, Vector& maxs) const;
    // The input event already seen on its way to a parent widget.
    bool SeenBefore(const QEvent* event);

    std::unique_ptr<QTE_QtMenuNode> m_pCreateItemMenu;
    std::unique_ptr<QTE_QtMenuNode> m_pEntsMenu;
    // Type, time stamp and screen point of the last mouse event handled.
    int m_iLastMouseType = 0;
    uint64_t m_uLastMouseTime = 0;
    QPointF m_LastMousePoint;
};
