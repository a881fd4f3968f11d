// The document window's views brought to the map: centred on the selection or the map, and the 3D view
// turned to a map just read that it does not show.
#include "views/DocumentWindow.h"

#include "document/Document.h"
#include "document/SelectableObject.h"
#include "views/Viewport.h"

#include <algorithm>

namespace
{
// An empty map is shown around the world's origin.
constexpr float EMPTY_MAP_HALF = 256.0f;
} // namespace

bool TQteDocumentWindow::ObjectsBox(bool selectedOnly, Vector& mins, Vector& maxs) const
{
    bool found = false;
    const MiniVector<QTE_SelectableObject*>& objects =
        selectedOnly ? m_pDocument->m_Selection : m_pDocument->m_Objects;
    for (QTE_SelectableObject* object : objects)
    {
        const BBox& bounds = object->m_Bounds;
        // The editor's own objects (handles, gizmos) and objects without a place (worldspawn) are no
        // part of the map's extent.
        if (object->Role() != RO_LEVEL_OBJECT || bounds.dims != 3 || !(bounds.maxs.x >= bounds.mins.x) ||
            !(bounds.maxs.y >= bounds.mins.y) || !(bounds.maxs.z >= bounds.mins.z) ||
            bounds.mins == bounds.maxs)
            continue;
        for (int axis = 0; axis < 3; ++axis)
        {
            mins[axis] = found ? std::min(mins[axis], bounds.mins[axis]) : bounds.mins[axis];
            maxs[axis] = found ? std::max(maxs[axis], bounds.maxs[axis]) : bounds.maxs[axis];
        }
        found = true;
    }
    return found;
}

void TQteDocumentWindow::CentreViews()
{
    if (m_bDestroying)
        return;
    Vector mins, maxs;
    if (!ObjectsBox(true, mins, maxs) && !ObjectsBox(false, mins, maxs))
    {
        mins = Vector(-EMPTY_MAP_HALF, -EMPTY_MAP_HALF, -EMPTY_MAP_HALF);
        maxs = Vector(EMPTY_MAP_HALF, EMPTY_MAP_HALF, EMPTY_MAP_HALF);
    }
    for (const std::unique_ptr<QTE_Viewport>& viewport : m_pViewports)
        viewport->ShowBox(mins, maxs);
}

void TQteDocumentWindow::MapLoaded()
{
    Vector mins, maxs;
    if (m_bDestroying || !ObjectsBox(false, mins, maxs))
        return;
    for (const std::unique_ptr<QTE_Viewport>& viewport : m_pViewports)
    {
        if (!viewport->Is2DView() && !viewport->CameraSees(mins, maxs))
            viewport->ShowBox(mins, maxs);
    }
}
