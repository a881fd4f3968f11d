#pragma once

class QTE_DocumentViewport;

// The world axes (0 x, 1 y, 2 z) a viewport shows along the screen and into it, and its zoom.
struct QTE_ViewAxes
{
    bool twoD;
    // Pixels per world unit of a 2D view; 1 in 3D.
    float zoom;
    int horizontal;
    int vertical;
    int depth;
};

// Through the view services; a 3D view (and a null one) has the XY view's axes.
QTE_ViewAxes QTE_GetViewAxes(const QTE_DocumentViewport* viewport);
