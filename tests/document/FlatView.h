#pragma once

#include "document/ViewServices.h"

// The views' answer for every viewport: a 2D view at one pixel per unit showing x and y.
struct FlatView : QTE_ViewServices
{
    bool Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX, int& axisY) const override;
};
