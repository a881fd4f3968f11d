#pragma once

#include "core/common/Vector.h"

class QTE_Frustum;
struct Vector;

// What the document reads of the viewport it draws or picks in. The views' viewport implements it, so
// the document needs nothing from the views layer.
class QTE_DocumentViewport
{
public:
    // Render types of a viewport.
    enum
    {
        RENDER_TEXTURED = 1,
        RENDER_FLAT = 2,
        RENDER_LIGHTED = 3,
        RENDER_LIGHTMAP_SCALE = 4,
        RENDER_WIREFRAME = 5,
        RENDER_EFFECTS = 6,
        RENDER_COLLISION = 7
    };

    // The view volume of the viewport's camera, updated once per frame.
    virtual QTE_Frustum& ViewFrustum() = 0;
    // One of the RENDER_* types.
    virtual int RenderType() const = 0;
    // The world point at a point of the viewport's client area: the coordinates along its two screen
    // axes, snapped to the grid, and along its depth axis the coordinate the other views give.
    virtual Vector WorldPointAt(float clientX, float clientY) const { return Vector(clientX, clientY, 0.0f); }
    // A window point of the viewport's panel (y down, z the depth from 0 to 1) in world coordinates,
    // through the current GL matrices; false, with out untouched, when it cannot be converted.
    virtual bool UnProject(const Vector&, Vector&) const { return false; }

    // The position of the viewport's camera, kept in 2D views too: objects are sorted by their
    // distance from it.
    virtual Vector CameraPosition() const { return Vector(); }
    // Pixels per world unit of a 2D view.
    virtual float Zoom() const { return 1.0f; }

    // Indices of the view vectors.
    enum
    {
        VIEW_ORIGIN,
        VIEW_FORWARD,
        VIEW_UP,
        VIEW_RIGHT
    };
    // Origin, forward, up and right: in a 3D view the camera's position and basis, in a 2D view the pan
    // and the view's fixed axes. The viewport refreshes them every frame.
    Vector m_vViewVectors[4] = {};
    const Vector* GetViewVectors() const { return m_vViewVectors; }

    // The viewport is redrawn while this is above 0, one less each redraw.
    int m_iRedrawCounter = 0;

protected:
    ~QTE_DocumentViewport() = default;
};
