// The box gizmo's outline, the layout of its handles and its size labels.
#include "engine/GLEntryPoints.h"

#include "core/ConsoleOutput.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DrawingUtilities.h"
#include "document/EditorHandles.h"
#include "document/ViewAxes.h"
#include "engine/PolygonOffsetScope.h"

#include <cmath>
#include <cstdio>

namespace
{
// A handle's place: centre + (mins - centre) x multiplier + offset / zoom on each screen axis, so a
// multiplier of 1 is the min side, -1 the max side, and the offsets put it 8 pixels outside the box.
struct HandleRow
{
    float multiplierH;
    float multiplierV;
    float offsetH;
    float offsetV;
};

// The nine resize handles, with the centre row being the only one at zero. For example, with a
// horizontal extent from 0 to 64, the centre is 32. Row 0 gives 32 + (0 − 32) × 1 = 0 minus 8 /
// zoom, which is −4 at zoom 2. On the vertical axis it lies 8 pixels beyond the max side.
constexpr HandleRow RESIZE_ROWS[QTE_BoxGizmo::HANDLE_COUNT] = {
    {1, -1, -8, 8}, {1, 0, -8, 0},  {1, 1, -8, -8}, {0, -1, 0, 8},  {0, 0, 0, 0},
    {0, 1, 0, -8},  {-1, -1, 8, 8}, {-1, 0, 8, 0},  {-1, 1, 8, -8},
};
// The corners in order: min-h/max-v, max-h/max-v, min-h/min-v, max-h/min-v. Only the first four
// handles get these places.
constexpr HandleRow ROTATE_ROWS[QTE_BoxGizmo::ROTATE_HANDLE_COUNT] = {
    {1, -1, -8, 8}, {-1, -1, 8, 8}, {1, 1, -8, -8}, {-1, 1, 8, -8}};

// Shown and placed in a 2D view, hidden in 3D.
void PlaceHandles(QTE_GizmoHandle* const* handles, const HandleRow* rows, int count, const QTE_BoxGizmo& box,
                  const QTE_DocumentViewport* viewport)
{
    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    // Multiplier 1 means the mins side even when mins lies above maxs, so handles follow the
    // stored corners.
    const Vector centre = box.m_vMins + (box.m_vMaxs - box.m_vMins) * 0.5f;
    for (int i = 0; i < count; ++i)
    {
        QTE_GizmoHandle* handle = handles[i];
        // In 3D the handle is hidden and keeps its last position.
        handle->m_bVisible = axes.twoD;
        if (!axes.twoD)
            continue;
        const HandleRow& row = rows[i];
        const int h = axes.horizontal;
        const int v = axes.vertical;
        Vector position;
        position[h] = centre[h] + (box.m_vMins[h] - centre[h]) * row.multiplierH + row.offsetH / axes.zoom;
        position[v] = centre[v] + (box.m_vMins[v] - centre[v]) * row.multiplierV + row.offsetV / axes.zoom;
        handle->m_vPosition = position;
    }
}
} // namespace

void QTE_BoxGizmo::Draw()
{
    glDisable(GL_TEXTURE_2D);
    // Reset every frame so that a hovered handle can choose the cursor again.
    m_bCursorShapeSet = false;
    // Every handle is hidden and then shown only for a visible box. RelocateHandles may hide some
    // of them again for 3D views or rotate mode.
    HideHandles();
    if (!m_bVisible)
        return;
    for (QTE_GizmoHandle* handle : m_Handles)
        handle->m_bVisible = true;
    const bool inViewport = m_pDocument->m_pCurrentViewport != nullptr;
    const QTE_PolygonOffsetScope offset;
    if (inViewport)
    {
        // The offset is applied only while a viewport is current.
        glPolygonOffset(-1.0f, -11.0f);
        glEnable(GL_POLYGON_OFFSET_FILL);
    }
    glEnable(GL_DEPTH_TEST);
    // During a rotation its step draws the box.
    if (m_iMode != MODE_ROTATE || !m_pDragViewport)
    {
        if (m_bDragging)
            DrawBoxOutlineStippled(m_vMins, m_vMaxs, DragColor());
        else
            DrawBoxOutline(m_vMins, m_vMaxs, IdleColor());
    }
    if (!inViewport)
        glEnable(GL_DEPTH_TEST);
}

void QTE_BoxGizmo::RelocateHandles(QTE_DocumentViewport* viewport)
{
    if (!m_bVisible)
        return;
    switch (m_iMode)
    {
    case MODE_RESIZE:
    case MODE_SHEAR:
        PlaceResizeHandles(viewport);
        break;
    case MODE_ROTATE:
        PlaceRotateHandles(viewport);
        break;
    // Any other mode value is fatal.
    default:
        QTE_FatalError("QTE_BoxGizmo::RelocateHandles(): неизвестный режим");
    }
}

void QTE_BoxGizmo::PlaceResizeHandles(QTE_DocumentViewport* viewport)
{
    PlaceHandles(m_Handles, RESIZE_ROWS, HANDLE_COUNT, *this, viewport);
}

void QTE_BoxGizmo::PlaceRotateHandles(QTE_DocumentViewport* viewport)
{
    // Handles four to eight are hidden here, because PlaceHandles touches only the first four.
    HideHandles();
    PlaceHandles(m_Handles, ROTATE_ROWS, ROTATE_HANDLE_COUNT, *this, viewport);
}

void QTE_BoxGizmo::DrawExtentLabels(QTE_DocumentViewport* viewport)
{
    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    if (!axes.twoD)
        return;
    const int h = axes.horizontal;
    const int v = axes.vertical;
    const float zoom = axes.zoom;
    struct Label
    {
        float size;
        Vector at;
    };
    // The width label goes 10 pixels right of min h and 24 pixels past max v. The height label
    // goes 50 pixels left of min h and 10 pixels inside max v. fabs keeps both sizes positive for
    // a box that is not normalized.
    const Label labels[2] = {
        {std::fabs(m_vMaxs[h] - m_vMins[h]),
         Vector(m_vMins[h] + 10.0f / zoom, m_vMaxs[v] + 24.0f / zoom, 0.0f)},
        {std::fabs(m_vMaxs[v] - m_vMins[v]),
         Vector(m_vMins[h] - 50.0f / zoom, m_vMaxs[v] - 10.0f / zoom, 0.0f)},
    };
    for (Label label : labels)
    {
        char text[64];
        // Three decimals, for example 64 becomes "64.000".
        std::snprintf(text, sizeof(text), "%0.3f", label.size);
        // Converts the copied label's point in place, so the label array stays unchanged.
        viewport->WorldToScreen(label.at);
        viewport->PrintOverlay(static_cast<int>(label.at.x), static_cast<int>(label.at.y), text);
    }
}
