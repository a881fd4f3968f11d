/*
 * Checks on a screenshot whether the box gizmo's handles show at the corners of a box as a 2D view
 * projects it.
 */
#include "tests/driven/GizmoOnScreen.h"

#include "core/BBox.h"
#include "tests/support/EditorDriver.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QRect>

namespace
{
bool HandleWhite(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}
} // namespace

bool BoxHandlesAround(const QImage& screen, int view, const BBox& box)
{
    // An empty projection means no handles are found.
    const QRect rect = EditorDriver::BoxOnScreen(*EditorDriver::ActiveWindow()->m_pViewports[view],
                                                 &box.mins.x, &box.maxs.x);
    if (rect.isEmpty())
        return false;
    // Each corner is sought 8 pixels out, in a 5 by 5 square: top-left (100, 50) searches x 90 to
    // 94, y 40 to 44; one white pixel suffices.
    for (const QPoint corner : {rect.topLeft() + QPoint(-8, -8), rect.topRight() + QPoint(8, -8),
                                rect.bottomLeft() + QPoint(-8, 8), rect.bottomRight() + QPoint(8, 8)})
    {
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx)
                found = screen.valid(corner + QPoint(dx, dy)) &&
                        HandleWhite(screen.pixel(corner + QPoint(dx, dy)));
        if (!found)
            return false;
    }
    return true;
}
