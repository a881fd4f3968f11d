#pragma once

#include "core/common/Vector.h"

class QTE_DocumentViewport;

// What the map objects read of the views while they draw. The views fill it at start-up with
// QTE_SetViewServices; until then, and in tests, the base answers: no 2D view, no light preview, a
// white contrast colour.
class QTE_ViewServices
{
public:
    virtual ~QTE_ViewServices() = default;

    // The colour that contrasts with the 2D views' background (overlay texts, vertex points).
    virtual Vector ContrastColor2D() const;
    // The light and shadow preview can draw (framebuffers, buffers and shaders are there).
    virtual bool LightPreviewAvailable() const;
    // True when the viewport is a 2D view; then zoom is its pixels per world unit, and axisX and axisY
    // (0 x, 1 y, 2 z) are the world axes along the screen's horizontal and vertical.
    virtual bool Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX, int& axisY) const;
};

// Null restores the base services.
void QTE_SetViewServices(QTE_ViewServices* services);
QTE_ViewServices* QTE_GetViewServices();
