/*
 * Ignores the viewport and always reports success with fixed values.
 */
#include "tests/document/FlatView.h"

bool FlatView::Get2DView(const QTE_DocumentViewport*, float& zoom, int& axisX, int& axisY) const
{
    zoom = 1;
    axisX = 0;
    axisY = 1;
    return true;
}
