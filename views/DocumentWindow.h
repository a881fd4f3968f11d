#pragma once

#include "core/common/Vector.h"
#include "document/DocumentViews.h"
#include "document/DocumentWindowLink.h"

#include <QWidget>
#include <memory>
#include <string>

class QPushButton;
class QTE_Document;
class QTE_Game;
class QTE_Tool;
class QTE_Viewport;
class TGLPanel;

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

    // Screen pixels of the cursor when a viewport captured it.
    Vector m_vSavedCursorPos;
    // Camera navigation: presses capture the viewport instead of reaching the tool.
    bool m_bCameraMode = false;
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

    // Four viewports: 3D (textured, camera at (-500, -500, 500) looking along (45, 0, 45)), then XY,
    // XZ and YZ in wireframe; each panel's paint redraws its viewport.
    explicit TQteDocumentWindow(QWidget* parent = nullptr);
    ~TQteDocumentWindow() override;

    // The viewport whose panel is under the cursor; null over none.
    QTE_Viewport* ViewportUnder() const;
    int IndexOfViewport(const QTE_DocumentViewport* viewport) const;

    void RequestRedraw() override;
    void RefreshHistoryList() override {}
    bool IsClosing() const override { return m_bDestroying; }
    void SetFileName(const char* name) override { m_sFileText = name; }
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
    // viewport that needs it, then keeps the map's edit time.
    void HeartBeatTimer() override;
    void RedrawViewports();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
