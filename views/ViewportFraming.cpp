// Bringing a box of the world into a viewport, and whether the 3D camera sees it.
#include "views/Viewport.h"

#include "core/EditorOptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// The box takes four fifths of the view.
constexpr float MARGIN = 1.25f;
// A box smaller than this is shown as one of this size.
constexpr float SMALLEST_EXTENT = 32.0f;

// The tangents of half the 3D view's horizontal and vertical fields of view (the vertical one is the
// options' field of view divided by the aspect, as the camera sets it up).
void HalfFieldTangents(int width, int height, float& horizontal, float& vertical)
{
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    const float degrees = std::clamp(EditorOptions.m_flFov / aspect, 1.0f, 179.0f);
    vertical = std::tan(degrees * 0.5f * std::numbers::pi_v<float> / 180.0f);
    horizontal = vertical * aspect;
}
} // namespace

void QTE_Viewport::ShowBox(const Vector& mins, const Vector& maxs)
{
    const Vector centre = mins + (maxs - mins) * 0.5f;
    Vector extent = maxs - mins;
    for (int axis = 0; axis < 3; ++axis)
        extent[axis] = std::max(extent[axis], SMALLEST_EXTENT);
    const int width = std::max(ClientWidth(), 1);
    const int height = std::max(ClientHeight(), 1);
    if (Is2DView())
    {
        const float fit = std::min(static_cast<float>(width) / (extent[m_iAxisX] * MARGIN),
                                   static_cast<float>(height) / (extent[m_iAxisY] * MARGIN));
        m_fZoom = std::clamp(std::min(m_fZoom, fit), MIN_ZOOM, MAX_ZOOM);
        m_fPanX = centre[m_iAxisX] - static_cast<float>(width) * 0.5f / m_fZoom;
        m_fPanY = centre[m_iAxisY] + static_cast<float>(height) * 0.5f / m_fZoom;
    }
    else
    {
        float horizontal, vertical;
        HalfFieldTangents(width, height, horizontal, vertical);
        const float tangent = std::min(horizontal, vertical);
        // The sphere around the box fits the narrower field of view.
        const float radius = 0.5f * std::sqrt(extent.Dot(extent)) * MARGIN;
        const float distance = radius * std::sqrt(1.0f + tangent * tangent) / tangent;
        m_Camera.UpdateBasis();
        m_Camera.SetPosition(centre - m_Camera.m_vForward * distance);
    }
    RequestRedraw();
}

bool QTE_Viewport::CameraSees(const Vector& mins, const Vector& maxs)
{
    const Vector eye = m_Camera.m_vPosition;
    if (eye.x >= mins.x && eye.x <= maxs.x && eye.y >= mins.y && eye.y <= maxs.y && eye.z >= mins.z &&
        eye.z <= maxs.z)
        return true;
    float horizontal, vertical;
    HalfFieldTangents(ClientWidth(), ClientHeight(), horizontal, vertical);
    m_Camera.UpdateBasis();
    const auto seen = [&](const Vector& point)
    {
        const Vector d = point - eye;
        const float depth = d.Dot(m_Camera.m_vForward);
        return depth > 0.0f && depth < EditorOptions.m_flZMax &&
               std::abs(d.Dot(m_Camera.m_vRight)) <= depth * horizontal &&
               std::abs(d.Dot(m_Camera.m_vUp)) <= depth * vertical;
    };
    if (seen(mins + (maxs - mins) * 0.5f))
        return true;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector point((corner & 1) ? maxs.x : mins.x, (corner & 2) ? maxs.y : mins.y,
                           (corner & 4) ? maxs.z : mins.z);
        if (seen(point))
            return true;
    }
    return false;
}
