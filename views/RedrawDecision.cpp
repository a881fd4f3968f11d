#include "views/RedrawDecision.h"

bool QTE_HeartBeatMayRedraw(const QTE_HeartBeatWindowState& window)
{
    return window.activeChild && !window.destroying && window.visible && !window.minimized &&
           !window.splitterDragging && !window.redrawsHeld;
}

bool QTE_ViewportNeedsRedraw(const QTE_ViewportRedrawState& viewport)
{
    return viewport.sized && (viewport.moving || viewport.flying || viewport.requested || viewport.busy);
}

bool QTE_ViewportWaitsForItsPanel(const QTE_ViewportRedrawState& viewport)
{
    return !viewport.sized && (viewport.moving || viewport.flying || viewport.requested || viewport.busy);
}
