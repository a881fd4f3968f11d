#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

class QWidget;

// A viewport of the active document window as a tool window's placement sees it.
struct QTE_PlacementViewport
{
    // In 3D mode, in a document window of positive width and height.
    bool is3D = false;
    // The top of its panel, in screen coordinates.
    int panelTop = 0;
};

// Where a tool window's frame goes so that it keeps off the half of the document window that shows
// the 3D view: centred horizontally on the main window; vertically 20 pixels below the top of the
// fourth viewport's panel when the first or second viewport is a 3D view, else 20 below the first
// one's when the third or fourth is, else centred on the main window.
QPoint QTE_ToolWindowPosition(const QRect& mainWindow, const QSize& frame,
                              const std::array<QTE_PlacementViewport, 4>& viewports);

// Moves the tool window (a child of the main window) to QTE_ToolWindowPosition for the active
// document window's viewports; without a document window none of them is a 3D view.
void QTE_PlaceToolWindow(QWidget* window);
