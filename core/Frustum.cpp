#include "core/Frustum.h"

#include "core/FrustumViewport.h"

#include <cmath>
#include <utility>

void QTE_Frustum::Bind(QTE_FrustumViewport* viewport, QTE_Camera* camera)
{
    m_pViewport = viewport;
    m_pCamera = camera;
}

void QTE_Frustum::Update()
{
    m_iTestCount = 0;
    m_iVisibleCount = 0;
    if (!m_pViewport || !m_pViewport->Is2DView())
    {
        ExtractPlanes();
        return;
    }
    m_vViewMin = Vector(0.0f, 0.0f, 0.0f);
    m_vViewMax = Vector(static_cast<float>(m_pViewport->ClientWidth()),
                        static_cast<float>(m_pViewport->ClientHeight()), 0.0f);
    m_pViewport->ScreenToWorld(m_vViewMin);
    m_pViewport->ScreenToWorld(m_vViewMax);
    // The screen's y runs down while the world's runs up.
    for (int i = 0; i < 3; ++i)
    {
        if (m_vViewMin[i] > m_vViewMax[i])
            std::swap(m_vViewMin[i], m_vViewMax[i]);
    }
}

void QTE_Frustum::SetClipBox(bool enabled, const BBox* box)
{
    m_bClipBoxEnabled = enabled;
    m_pClipBox = box;
}

void QTE_Frustum::ExtractPlanes()
{
    auto row = [this](int r, int c) { return m_ClipMatrix.m[c * 4 + r]; };
    // Plane = row 3 + sign · row r.
    struct Source
    {
        int row;
        float sign;
    };
    const Source sources[PLANE_COUNT] = {
        {0, -1.0f}, // right
        {0, 1.0f},  // left
        {1, 1.0f},  // bottom
        {1, -1.0f}, // top
        {2, -1.0f}, // far
        {2, 1.0f},  // near
    };
    for (int i = 0; i < PLANE_COUNT; ++i)
    {
        const Source& s = sources[i];
        Plane& plane = m_Planes[i];
        plane.normal = Vector(row(3, 0) + s.sign * row(s.row, 0), row(3, 1) + s.sign * row(s.row, 1),
                              row(3, 2) + s.sign * row(s.row, 2));
        plane.dist = row(3, 3) + s.sign * row(s.row, 3);
        // A degenerate matrix leaves a plane without direction: keep it as it is rather than make
        // NaNs that would let every box through.
        float length = sqrtf(plane.normal.Dot(plane.normal));
        if (length > 0.0f)
        {
            plane.normal /= length;
            plane.dist /= length;
        }
    }
}

bool QTE_Frustum::IsBoxCulled(const Vector& mins, const Vector& maxs) const
{
    if (m_pViewport && m_pViewport->Is2DView())
        return IsBoxCulled2D(mins, maxs);
    return IsBoxCulled3D(mins, maxs);
}

bool QTE_Frustum::IsBoxCulled3D(const Vector& mins, const Vector& maxs) const
{
    // Whole numbers, truncated toward zero; truncf instead of a conversion to int, which has no
    // defined result past the int range.
    const Vector low(truncf(mins.x), truncf(mins.y), truncf(mins.z));
    const Vector high(truncf(maxs.x), truncf(maxs.y), truncf(maxs.z));
    for (int i = 0; i < PLANE_NEAR; ++i)
    {
        const Plane& plane = m_Planes[i];
        // The corner farthest along the normal.
        Vector corner;
        for (int k = 0; k < 3; ++k)
            corner[k] = plane.normal[k] >= 0.0f ? high[k] : low[k];
        if (plane.normal.Dot(corner) <= -plane.dist)
            return true;
    }
    return false;
}

bool QTE_Frustum::IsBoxCulled2D(const Vector& mins, const Vector& maxs) const
{
    int h = m_pViewport->HorizontalAxis();
    int v = m_pViewport->VerticalAxis();
    BBox box{2, Vector(mins[h], mins[v], 0.0f), Vector(maxs[h], maxs[v], 0.0f)};
    BBox view{2, m_vViewMin, m_vViewMax};
    return !QTE_BoxesOverlap(box, view);
}

bool QTE_Frustum::IsObjectCulled(const BBox& bounds)
{
    ++m_iTestCount;
    if (m_bClipBoxEnabled && m_pClipBox && m_pClipBox != &bounds)
    {
        // Only the corners are tested, strictly: an object crossing the clip box with both corners
        // outside is skipped, as the light preview wants.
        return !QTE_PointInBox(*m_pClipBox, bounds.mins) && !QTE_PointInBox(*m_pClipBox, bounds.maxs);
    }
    bool culled = IsBoxCulled(bounds.mins, bounds.maxs);
    if (!culled)
        ++m_iVisibleCount;
    return culled;
}
