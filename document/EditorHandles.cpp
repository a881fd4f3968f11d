// The clip tool's line ends, the box gizmo's handles and its click-detection frame.
#include "engine/GLEntryPoints.h"

#include "document/EditorHandles.h"

#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/DrawingUtilities.h"
#include "document/ViewAxes.h"

namespace
{
// The panel's cursor over each resize handle: the corners size diagonally, the edges across them.
constexpr int HOVER_CURSORS[QTE_BoxGizmo::HANDLE_COUNT] = {
    QTE_DocumentViewport::CURSOR_SIZE_NWSE, QTE_DocumentViewport::CURSOR_SIZE_WE,
    QTE_DocumentViewport::CURSOR_SIZE_NESW, QTE_DocumentViewport::CURSOR_SIZE_NS,
    QTE_DocumentViewport::CURSOR_SIZE_ALL,  QTE_DocumentViewport::CURSOR_SIZE_NS,
    QTE_DocumentViewport::CURSOR_SIZE_NESW, QTE_DocumentViewport::CURSOR_SIZE_WE,
    QTE_DocumentViewport::CURSOR_SIZE_NWSE,
};

// Handles draw as 7-pixel points; UpdateHover turns that into a world-space hover box of
// half-width 7 * 0.5 / zoom, so at zoom 2 it reaches 1.75 units to each side and stays 7 pixels
// wide on screen.
constexpr float HANDLE_PIXELS = 7.0f;
constexpr float GENERIC_HANDLE_PIXELS = 7.0f;
// DrawShape draws its point at this size, two pixels wider than the visible handle.
constexpr float PICK_PIXELS = 9.0f;

// Leaves the point size set and draws in whatever colour is current.
void DrawPoint(const Vector& position, float size)
{
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex3f(position.x, position.y, position.z);
    glEnd();
}
} // namespace

void QTE_GenericGizmoHandle::OnSelect(QTE_DocumentViewport*)
{
    m_bSelected = true;
}

void QTE_GenericGizmoHandle::DrawTextured()
{
    // Without a document, window or current viewport the handle counts as not under the cursor, so
    // a handle flagged RF_ACTIVE_VIEWPORT_ONLY then draws nothing.
    QTE_DocumentViewport* viewport = m_pDocument ? m_pDocument->m_pCurrentViewport : nullptr;
    const QTE_DocumentWindowLink* window = m_pDocument ? m_pDocument->m_pWindow : nullptr;
    const bool underCursor = viewport && window && window->ViewportUnderCursor() == viewport;
    if ((m_uRenderFlags & RF_ACTIVE_VIEWPORT_ONLY) && !underCursor)
        return;
    // A selected handle follows the cursor only in the viewport under it; other viewports draw it
    // red where it last stopped.
    if (m_bSelected && underCursor)
        MoveToCursor(viewport);
    if (m_bSelected)
        glColor3f(1.0f, 0.0f, 0.0f);
    else
        glColor3f(1.0f, 1.0f, 1.0f);
    DrawPoint(BoundsCentre(), GENERIC_HANDLE_PIXELS);
}

void QTE_GenericGizmoHandle::DrawShape()
{
    DrawPoint(BoundsCentre(), GENERIC_HANDLE_PIXELS);
}

void QTE_GenericGizmoHandle::MoveToCursor(QTE_DocumentViewport* viewport)
{
    QTE_DocumentWindowLink* window = m_pDocument ? m_pDocument->m_pWindow : nullptr;
    float x = 0.0f, y = 0.0f;
    if (!window || !window->CursorClientPosition(viewport, x, y))
        return;
    // The client point goes through ScreenToWorld and SnapToGrid, and its x and y replace only the
    // view's horizontal and vertical axes of the centre, so the depth coordinate is kept.
    Vector onScreen(x, y, 0.0f);
    viewport->ScreenToWorld(onScreen);
    viewport->SnapToGrid(onScreen, window->GridStep());
    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    Vector centre = BoundsCentre();
    centre[axes.horizontal] = onScreen.x;
    centre[axes.vertical] = onScreen.y;
    CentreBoundsOn(centre);
    window->RequestRedraw();
}

void QTE_GizmoHandle::OnSelect(QTE_DocumentViewport* viewport)
{
    // The pick runs where the button went down.
    const QTE_SelectionHelper& pick = m_pOwner->m_pDocument->m_Picking;
    // Setting m_pActiveHandle lets the document's DeselectGizmoHandles call EndHandleDrag later
    // and clear it.
    m_pOwner->BeginHandleDrag(static_cast<float>(pick.m_iPickX), static_cast<float>(pick.m_iPickY));
    m_bPressed = true;
    m_pOwner->m_pActiveHandle = this;
    m_pOwner->m_pDragViewport = viewport;
    m_pOwner->m_bDragging = true;
}

void QTE_GizmoHandle::DrawTextured()
{
    // While the box is dragged no handle draws or updates the hover cursor.
    if (m_pOwner->m_bDragging)
        return;
    QTE_DocumentViewport* viewport = m_pDocument->m_pCurrentViewport;
    // Rotate mode draws 7-pixel sprites with the default cursor and no hover box or colour by
    // press state.
    if (m_pOwner->m_iMode == QTE_BoxGizmo::MODE_ROTATE)
    {
        if (viewport)
            viewport->SetCursorShape(QTE_DocumentViewport::CURSOR_DEFAULT);
        DrawBillboard(m_vPosition, Vector(HANDLE_PIXELS, HANDLE_PIXELS, 0.0f), viewport);
        return;
    }
    UpdateHover(viewport);
    // Shown again by the box's next drawing or layout.
    m_bVisible = false;
    if (m_bPressed)
        glColor3f(1.0f, 0.0f, 0.0f);
    else
        glColor3f(1.0f, 1.0f, 1.0f);
    DrawPoint(m_vPosition, HANDLE_PIXELS);
}

void QTE_GizmoHandle::DrawShape()
{
    DrawPoint(m_vPosition, PICK_PIXELS);
}

void QTE_GizmoHandle::UpdateHover(QTE_DocumentViewport* viewport)
{
    const QTE_DocumentWindowLink* window = m_pDocument->m_pWindow;
    if (!viewport || !window || window->ViewportUnderCursor() != viewport)
        return;
    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    // Dividing by the zoom keeps the hover box a fixed pixel size in any 2D zoom.
    const float half = HANDLE_PIXELS * 0.5f / axes.zoom;
    const Vector extent(half, half, half);
    m_Bounds = {3, m_vPosition - extent, m_vPosition + extent};

    Vector cursor;
    viewport->GetCursorWorldPos(cursor);
    // Only the two screen axes are tested, with strict comparisons, so a cursor exactly on the
    // box's edge counts as outside; the outline is green inside, blue outside.
    bool inside = true;
    for (int axis : {axes.horizontal, axes.vertical})
        inside = inside && cursor[axis] > m_Bounds.mins[axis] && cursor[axis] < m_Bounds.maxs[axis];
    DrawBoxOutline(m_Bounds.mins, m_Bounds.maxs, inside ? Vector(0, 1, 0) : Vector(0, 0, 1));

    // The first hovered handle of the frame chooses the cursor; until one does, it is the default.
    if (m_pOwner->m_bCursorShapeSet)
        return;
    if (inside)
    {
        // m_iIndex must be below HANDLE_COUNT to index HOVER_CURSORS.
        viewport->SetCursorShape(HOVER_CURSORS[m_iIndex]);
        m_pOwner->m_bCursorShapeSet = true;
    }
    else
    {
        // Misses reset the cursor only until a handle claims it, so later handles in the frame
        // cannot undo a hit.
        viewport->SetCursorShape(QTE_DocumentViewport::CURSOR_DEFAULT);
    }
}

void QTE_GizmoClickDetectionFrame::OnSelect(QTE_DocumentViewport*)
{
    QTE_BoxGizmo* box = m_pDocument->m_pBoxGizmo;
    const QTE_DocumentWindowLink* window = m_pDocument->m_pWindow;
    // With the vertex tool a click always leaves resize mode; otherwise each click swaps resize
    // and rotate, and any other mode becomes resize.
    if (window && window->ActiveToolId() == QTE_DocumentWindowLink::TOOL_VERTEX)
        box->m_iMode = QTE_BoxGizmo::MODE_RESIZE;
    else
        box->m_iMode =
            box->m_iMode == QTE_BoxGizmo::MODE_RESIZE ? QTE_BoxGizmo::MODE_ROTATE : QTE_BoxGizmo::MODE_RESIZE;
}

void QTE_GizmoClickDetectionFrame::DrawShape()
{
    // In 3D views the frame draws no shape at all.
    if (!QTE_GetViewAxes(m_pDocument->m_pCurrentViewport).twoD)
        return;
    const QTE_BoxGizmo* box = m_pDocument->m_pBoxGizmo;
    // The gizmo's box faces as quads in the current colour.
    DrawBoxQuads(box->m_vMins, box->m_vMaxs);
}
