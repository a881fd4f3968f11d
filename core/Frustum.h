#pragma once

#include "core/BBox.h"
#include "core/Matrix4.h"
#include "core/Plane.h"
#include "core/common/Vector.h"

class QTE_Camera;
class QTE_FrustumViewport;

// Decides per viewport frame which boxes and objects can be skipped: against the camera's view
// volume in a 3D view, against the visible rectangle in a 2D view, or against a clip box that
// replaces the view test for special passes. Counts tests and visible objects per frame.
class QTE_Frustum
{
public:
    enum
    {
        PLANE_RIGHT,
        PLANE_LEFT,
        PLANE_BOTTOM,
        PLANE_TOP,
        PLANE_FAR,
        PLANE_NEAR,
        PLANE_COUNT
    };

    // The owning camera; kept for it, never read here.
    QTE_Camera* m_pCamera = nullptr;
    // The visible rectangle of a 2D view: component 0 along the view's horizontal axis, 1 along its
    // vertical axis.
    Vector m_vViewMin;
    Vector m_vViewMax;
    bool m_bClipBoxEnabled = false;
    // Owned by the caller; stays set until the caller clears it.
    const BBox* m_pClipBox = nullptr;
    // A point p is inside a plane when normal · p + dist > 0; normals have unit length.
    Plane m_Planes[PLANE_COUNT] = {};
    QTE_FrustumViewport* m_pViewport = nullptr;
    // Projection times model-view, written by the camera whenever it sets up its matrices.
    Matrix4 m_ClipMatrix = Matrix4::Identity();
    int m_iTestCount = 0;
    int m_iVisibleCount = 0;

    void Bind(QTE_FrustumViewport* viewport, QTE_Camera* camera);
    // Once per frame before drawing: clears the counts, then takes the planes from the clip matrix
    // (3D view, or no viewport) or the visible rectangle from the viewport (2D view).
    void Update();
    // The viewport changed size; the next Update reads the new size.
    void Resize() {}
    void SetClipBox(bool enabled, const BBox* box);

    // True when the box cannot be seen in the bound viewport.
    bool IsBoxCulled(const Vector& mins, const Vector& maxs) const;
    // The per-object test: counts the test, uses the clip box when one is set (unless these are the
    // clip box's own bounds), otherwise the view test, and counts the object when it is visible.
    // bounds are the object's own bounds, compared by address with the clip box.
    bool IsObjectCulled(const BBox& bounds);

    void ExtractPlanes();
    // Coordinates are truncated toward zero before the test; the near plane is not tested.
    bool IsBoxCulled3D(const Vector& mins, const Vector& maxs) const;
    // Culled when the box's extent on the view's two axes does not overlap the visible rectangle;
    // touching along an edge is not overlapping.
    bool IsBoxCulled2D(const Vector& mins, const Vector& maxs) const;
};
