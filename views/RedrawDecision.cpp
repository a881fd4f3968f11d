#include "views/RedrawDecision.h"

bool QTE_HeartBeatMayRedraw(const QTE_HeartBeatWindowState& window)
{
    return window.activeChild && !window.destroying && window.visible && !window.minimized &&
           !window.splitterDragging && !window.redrawsHeld;
}

namespace
{
// In motion, asked for a frame or shown by a busy tool: the view has something to draw.
bool HasSomethingToDraw(const QTE_ViewportRedrawState& viewport)
{
    return viewport.moving || viewport.flying || viewport.requested || viewport.busy;
}
} // namespace

bool QTE_ViewportNeedsRedraw(const QTE_ViewportRedrawState& viewport)
{
    return viewport.sized && HasSomethingToDraw(viewport);
}

bool QTE_ViewportWaitsForItsPanel(const QTE_ViewportRedrawState& viewport)
{
    return !viewport.sized && HasSomethingToDraw(viewport);
}
