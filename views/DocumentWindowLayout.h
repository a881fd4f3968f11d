#pragma once

#include "core/common/Vector.h"

#include <array>

// Where the four panels of a document window go: panel 1 top left, 2 top right, 3 bottom right,
// 4 bottom left, with 4-pixel gaps that are the splitter. The layout's x and y are the left column's
// width share and the top row's height share, in percent.
struct QTE_PanelRect
{
    int left;
    int top;
    int width;
    int height;
};
using QTE_PanelLayout = std::array<QTE_PanelRect, 4>;

// From the window's outer size (also when maximized).
QTE_PanelLayout QTE_LayoutPanels(int outerWidth, int outerHeight, const Vector& layout);

// What the splitter does at a point of the window's own surface.
enum QTE_SplitterMode
{
    SPLITTER_NONE = 0,
    SPLITTER_COLUMNS = 1, // the vertical gap: drags the column share
    SPLITTER_ROWS = 2,    // the horizontal gap: drags the row share
    SPLITTER_BOTH = 3     // the crossing
};
QTE_SplitterMode QTE_SplitterModeAt(const QTE_PanelLayout& panels, int x, int y);

// The layout after a drag to the point of a client area of that size; shares stay within 0..100.
Vector QTE_DragSplitter(QTE_SplitterMode mode, const Vector& layout, int x, int y, int clientWidth,
                        int clientHeight);

// Gives the whole client area to viewport 0..3, or back to (50, 50) when one already has it; no
// viewport (-1) leaves the layout as it is.
Vector QTE_ToggleMaximizedLayout(const Vector& layout, int viewport);
