#pragma once

// What the heartbeat learns of its window before it redraws anything.
struct QTE_HeartBeatWindowState
{
    bool activeChild;
    bool destroying;
    bool visible;
    bool minimized;
    bool splitterDragging;
    // The document holds its views' redraws.
    bool redrawsHeld;
};

// The heartbeat redraws only the main window's active child while it is shown, whole and left alone, and
// its document does not hold the redraws.
bool QTE_HeartBeatMayRedraw(const QTE_HeartBeatWindowState& window);

// What the heartbeat learns of one viewport.
struct QTE_ViewportRedrawState
{
    // The GL context has a width and a height.
    bool sized;
    // Cursor captured, panning, or the camera turning.
    bool moving;
    // A 3D view whose camera moves.
    bool flying;
    // Redraw counter above zero.
    bool requested;
    // The active tool is busy.
    bool busy;
};

// A viewport with nothing to show into is never drawn; otherwise any reason draws it.
bool QTE_ViewportNeedsRedraw(const QTE_ViewportRedrawState& viewport);
// The view has something to draw but its panel has no GL context of a size yet (it is made and sized as
// the panel is first shown and painted): the heartbeat keeps beating, since nothing else wakes it then.
bool QTE_ViewportWaitsForItsPanel(const QTE_ViewportRedrawState& viewport);
