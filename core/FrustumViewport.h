#pragma once

#include "core/common/Vector.h"

// What the frustum reads of the viewport it is bound to. The viewport implements it, so the
// frustum needs nothing from the views layer.
class QTE_FrustumViewport
{
public:
    // Non-zero view modes show two world axes; mode 0 is the 3D view.
    virtual bool Is2DView() const = 0;
    // Indices (0 x, 1 y, 2 z) of the world axes along the screen's horizontal and vertical.
    virtual int HorizontalAxis() const = 0;
    virtual int VerticalAxis() const = 0;
    // Size of the GL pane in pixels.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // Turns a pane point into coordinates along the 2D view's two world axes, in place.
    virtual void ScreenToWorld(Vector& point) const = 0;

protected:
    ~QTE_FrustumViewport() = default;
};
