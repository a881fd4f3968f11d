/*
 * Computes a document window's four panel rectangles from its outer size and a percent layout,
 * finds which splitter gap a point lies in, and derives new layouts from a drag or a maximize
 * toggle. Layouts from QTE_DragSplitter and QTE_ToggleMaximizedLayout go through QTE_LayoutPanels,
 * and QTE_SplitterModeAt tests points against the rectangles it returns.
 */
#include "views/DocumentWindowLayout.h"

#include <algorithm>

namespace
{
constexpr int GAP = 4;

// Gives position as a percent of size, clamped to 0..100; a zero size gives 0 and never divides.
// Example: 300 of 800 gives 37.5, and -20 of 800 gives 0.
float Share(int position, int size)
{
    return size == 0
               ? 0.0f
               : std::clamp(static_cast<float>(position) / static_cast<float>(size) * 100.0f, 0.0f, 100.0f);
}
} // namespace

QTE_PanelLayout QTE_LayoutPanels(int outerWidth, int outerHeight, const Vector& layout)
{
    const float w = static_cast<float>(outerWidth - 32);
    const float h = static_cast<float>(outerHeight - 48);
    const float px = layout.x * 0.01f;
    const float py = layout.y * 0.01f;
    QTE_PanelLayout panels;
    QTE_PanelRect& topLeft = panels[0];
    // Example: outer 832 by 648 with layout (50, 25) gives w 800 and h 600, so panel 0 is (4, 4,
    // 400, 150), panel 1 (408, 4, 400, 150), panel 3 (4, 158, 400, 450) and panel 2 (408, 158,
    // 400, 450).
    topLeft = {GAP, GAP, static_cast<int>(w * px), static_cast<int>(h * py)};
    panels[1] = {topLeft.left + topLeft.width + GAP, topLeft.top, static_cast<int>(w * (1.0f - px)),
                 topLeft.height};
    QTE_PanelRect& bottomLeft = panels[3];
    bottomLeft = {topLeft.left, topLeft.top + topLeft.height + GAP, topLeft.width,
                  static_cast<int>(h * (1.0f - py))};
    panels[2] = {bottomLeft.left + bottomLeft.width + GAP, bottomLeft.top, panels[1].width,
                 bottomLeft.height};
    return panels;
}

QTE_SplitterMode QTE_SplitterModeAt(const QTE_PanelLayout& panels, int x, int y)
{
    // Both tests are strict. With the example rectangles, columns holds for x 401..407 and rows
    // for y 155..157.
    const bool columns = x > panels[0].width && x < panels[1].left;
    const bool rows = y > panels[0].top + panels[0].height && y < panels[3].top;
    if (columns && rows)
        return SPLITTER_BOTH;
    if (columns)
        return SPLITTER_COLUMNS;
    return rows ? SPLITTER_ROWS : SPLITTER_NONE;
}

Vector QTE_DragSplitter(QTE_SplitterMode mode, const Vector& layout, int x, int y, int clientWidth,
                        int clientHeight)
{
    Vector result = layout;
    if (mode == SPLITTER_COLUMNS || mode == SPLITTER_BOTH)
        result.x = Share(x, clientWidth);
    if (mode == SPLITTER_ROWS || mode == SPLITTER_BOTH)
        result.y = Share(y, clientHeight);
    return result;
}

Vector QTE_ToggleMaximizedLayout(const Vector& layout, int viewport)
{
    // Any share at 0 or 100 counts as maximized, including one a drag clamped to an edge. This
    // test runs before the viewport check, so it applies to any viewport value.
    if (layout.x == 100.0f || layout.x == 0.0f || layout.y == 100.0f || layout.y == 0.0f)
        return Vector(50.0f, 50.0f, layout.z);
    static constexpr float SHARES[4][2] = {{100, 100}, {0, 100}, {0, 0}, {100, 0}};
    if (viewport < 0 || viewport > 3)
        return layout;
    return Vector(SHARES[viewport][0], SHARES[viewport][1], layout.z);
}
