#pragma once

#include "document/ViewServices.h"

// What the map objects read of the viewports: the 2D contrast colour and a view's 2D projection (which
// also chooses the clear colour). The editor's shell derives from it.
class QTE_ViewportViewServices : public QTE_ViewServices
{
public:
    Vector ContrastColor2D() const override;
    bool Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX, int& axisY) const override;
};
