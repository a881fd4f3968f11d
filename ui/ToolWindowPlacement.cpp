/*
 * Places a tool window so it stays off the 3D viewport. A pure function computes the top-left
 * corner from the main window's rectangle, the frame size and four viewport records. The Qt
 * wrapper collects those records from the active document window and moves the window.
 */
#include "ui/ToolWindowPlacement.h"

#include "tools/ToolInput.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QScreen>
#include <QWidget>

namespace
{
constexpr int BELOW_PANEL_TOP = 20;
} // namespace

QPoint QTE_ToolWindowPosition(const QRect& mainWindow, const QSize& frame,
                              const std::array<QTE_PlacementViewport, 4>& viewports)
{
    QRect placed(QPoint(0, 0), frame);
    placed.moveCenter(mainWindow.center());
    // The first pair is tested first, so when both halves show a 3D view the window goes below the
    // fourth panel's top.
    if (viewports[0].is3D || viewports[1].is3D)
        placed.moveTop(viewports[3].panelTop + BELOW_PANEL_TOP);
    else if (viewports[2].is3D || viewports[3].is3D)
        placed.moveTop(viewports[0].panelTop + BELOW_PANEL_TOP);
    return placed.topLeft();
}

void QTE_PlaceToolWindow(QWidget* window)
{
    QRect mainWindow;
    if (QWidget* parent = window->parentWidget())
        mainWindow = parent->frameGeometry();
    else if (QScreen* screen = window->screen())
        mainWindow = screen->availableGeometry();
    else
        return;

    std::array<QTE_PlacementViewport, 4> viewports;
    if (TQteDocumentWindow* documentWindow = QTE_ActiveDocumentWindow())
    {
        // A document window with zero width or height counts as showing no 3D view, which keeps
        // the tool window centred.
        const bool hasArea = documentWindow->width() > 0 && documentWindow->height() > 0;
        for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
        {
            const QTE_Viewport* viewport = documentWindow->m_pViewports[i].get();
            TGLPanel* panel = documentWindow->m_pPanels[i];
            viewports[i].is3D = hasArea && viewport && viewport->m_iViewMode == QTE_Viewport::VIEW_3D;
            if (panel)
                viewports[i].panelTop = panel->mapToGlobal(QPoint(0, 0)).y();
        }
    }
    window->move(QTE_ToolWindowPosition(mainWindow, window->frameGeometry().size(), viewports));
}
