// The grid, the axes and the rulers of a viewport's frame.
#include "views/Viewport.h"

#include "engine/GLEntryPoints.h"

#include "brgui/HostBinding.h"
#include "core/EditorOptions.h"
#include "document/Game.h"
#include "document/GameConfig.h"
#include "engine/PolygonOffsetScope.h"
#include "views/DocumentWindow.h"
#include "views/GridDrawing.h"

void QTE_Viewport::DrawGrid()
{
    const QTE_GridOptions& options = EditorOptions.GridOptions;
    // Nothing is drawn without a window, a game, the grid switched on and a positive step. The
    // step check also keeps the doubling loop below from running forever.
    if (!m_pWindow || !m_pWindow->m_bGridOn || !m_pWindow->m_pGame || m_pWindow->m_iGridStep <= 0)
        return;
    // Lines reach half the configured grid size on each side of the origin; a grid size of 0 or 1
    // gives 0 and no grid.
    const int half = m_pWindow->m_pGame->m_pConfig->m_iGridSize / 2;
    if (half == 0)
        return;

    int step = m_pWindow->m_iGridStep;
    // Lines closer than 8 pixels are never drawn.
    if (Is2DView() && options.m_bHideSmallGrid)
    {
        // Example: step 8 at zoom 0.25 is 2 pixels, so it doubles to 16 (4 pixels) and then to 32
        // (8 pixels), where the loop stops.
        while (step * m_fZoom < 8.0f)
            step *= 2;
    }
    const QTE_PolygonOffsetScope offset;
    QTE_SetGridLineSmoothing(options);
    if (m_Reference.enabled)
    {
        // The grid inverts the picture under it.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_DST_COLOR);
    }
    if (!Is2DView())
    {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_POLYGON_OFFSET_FILL);
    }
    glColor3ubv(options.m_cMainColor.data());
    DrawGridLines(half, step);
    // Depth testing applies only to the main lines; the coarser lines drawn after this point cover
    // everything.
    glDisable(GL_DEPTH_TEST);

    const int custom = options.m_iCustomHLStep;
    bool customDrawn = false;
    // Draws the custom highlight at most once, at the first of three slots whose size test passes:
    // under 64 goes before the 64 lines, under 1024 goes before the quarter-size lines, and
    // anything else goes just before the axis lines. A custom step no larger than the drawn step
    // is never drawn.
    const auto drawCustom = [&](bool fits)
    {
        if (!options.m_bCustomHighlight || customDrawn || !fits || custom <= step)
            return;
        glColor3ubv(options.m_cCustomColor.data());
        DrawGridLines(half, custom);
        customDrawn = true;
    };
    drawCustom(custom < 64);
    if (step < 64)
    {
        glColor3ubv(options.m_c64thColor.data());
        DrawGridLines(half, 64);
    }
    drawCustom(custom < 1024);
    // Lines every quarter of the grid size (half * 0.5), drawn only when that spacing is coarser
    // than the current step.
    if (half * 0.5f > step)
    {
        glColor3ubv(options.m_c1024thColor.data());
        DrawGridLines(half, static_cast<int>(half * 0.5f));
    }
    drawCustom(true);
    glColor3ubv(options.m_cAxisColor.data());
    // With step half the lines fall only at -half, 0 and half: the lines through the origin and
    // the border.
    DrawGridLines(half, half);

    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void QTE_Viewport::DrawGridLines(int half, int step) const
{
    // A step of zero or less would never advance the loops below.
    if (step <= 0)
        return;
    glBegin(GL_LINES);
    for (int y = -half; y <= half; y += step)
    {
        glVertex3i(-half, y, 0);
        glVertex3i(half, y, 0);
    }
    for (int x = -half; x <= half; x += step)
    {
        glVertex3i(x, -half, 0);
        glVertex3i(x, half, 0);
    }
    glEnd();
}

void QTE_Viewport::DrawAxes() const
{
    // The axis lines are one grid step long, or 32 units without a window.
    const float length = m_pWindow ? static_cast<float>(m_pWindow->m_iGridStep) : 32.0f;
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_LINES);
    QTE_DrawAxisLines(length);
    glEnd();
}

void QTE_Viewport::DrawRulers() const
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    // One label every 40 pixels along the bottom, placed 20 pixels above the bottom edge.
    for (int x = 0; x < width; x += 40)
    {
        Vector point(static_cast<float>(x), 0.0f, 0.0f);
        // In 3D ScreenToWorld leaves the point unchanged; PaintCallback calls this method only in
        // 2D.
        ScreenToWorld(point);
        BrGuiPrintf(x, height - 20, "^1%0.0f", point.x);
    }
    // The left-edge labels stop 40 pixels short of the bottom, so they end above the bottom row of
    // labels.
    for (int y = 0; y < height - 40; y += 40)
    {
        Vector point(0.0f, static_cast<float>(y), 0.0f);
        ScreenToWorld(point);
        BrGuiPrintf(5, y, "^1%0.0f", point.y);
    }
}
