#pragma once

#include "core/common/Vector.h"
#include "document/HeartBeatWake.h"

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

    // Panel pixels (y down) to view coordinates, in place: x and y become the coordinates along the
    // viewport's horizontal and vertical world axes; z is kept. A 3D view leaves the point alone.
    virtual void ScreenToWorld(Vector&) const {}
    // The inverse of ScreenToWorld for a 2D view.
    virtual void WorldToScreen(Vector&) const {}
    // Rounds each coordinate to a multiple of step (QTE_SnapToGridStep), unless Alt is held or the
    // window's grid is off.
    virtual void SnapToGrid(Vector&, int /*step*/) const {}
    // The coordinate along the view's depth axis that another of the window's views shows at its centre.
    virtual float GetDepthFromOtherViews() const { return 0.0f; }
    // The cursor's point in world axes, with 0 on the depth axis.
    virtual void GetCursorWorldPos(Vector& out) const { out = Vector(); }
    // The viewport takes the mouse: its capture flag is set and the cursor goes to its centre, so that
    // motion arrives as deltas.
    virtual void CaptureMouse() {}

    // Shapes of the mouse cursor over the viewport's panel.
    enum
    {
        CURSOR_DEFAULT,
        // West-east, north-south, north-east/south-west, north-west/south-east, all four.
        CURSOR_SIZE_WE,
        CURSOR_SIZE_NS,
        CURSOR_SIZE_NESW,
        CURSOR_SIZE_NWSE,
        CURSOR_SIZE_ALL
    };
    virtual void SetCursorShape(int /*shape*/) {}
    // Text in the viewport's pixel space (origin top left), in the overlay font; only while the frame's
    // overlays are drawn.
    virtual void PrintOverlay(int /*x*/, int /*y*/, const char* /*text*/) const {}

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

    // The viewport is redrawn while this is above 0, one less each redraw. Set through RequestRedraw,
    // which wakes the heartbeat that serves it.
    int m_iRedrawCounter = 0;
    // Asks for that many redraws (the counter becomes count) and wakes the heartbeat.
    void RequestRedraw(int count = 1)
    {
        m_iRedrawCounter = count;
        if (count > 0)
            QTE_WakeHeartBeat();
    }

protected:
    ~QTE_DocumentViewport() = default;
};
