/*
 * Fills the screen axes of a viewport from the view services' 2D answer.
 */
#include "document/ViewAxes.h"

#include "document/ViewServices.h"

QTE_ViewAxes QTE_GetViewAxes(const QTE_DocumentViewport* viewport)
{
    QTE_ViewAxes axes{false, 1.0f, 0, 1, 2};
    if (viewport && QTE_GetViewServices()->Get2DView(viewport, axes.zoom, axes.horizontal, axes.vertical))
    {
        axes.twoD = true;
        // The axis indices sum to 3, so horizontal 0 and vertical 2 leave depth 1.
        axes.depth = 3 - axes.horizontal - axes.vertical;
    }
    return axes;
}
