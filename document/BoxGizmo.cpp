#include "document/BoxGizmo.h"

#include "core/BBox.h"
#include "core/ConsoleOutput.h"
#include "core/GridSnap.h"
#include "core/KeyStates.h"
#include "core/Plane.h"
#include "core/common/MiniVector.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/DrawingUtilities.h"
#include "document/EditorHandles.h"
#include "document/HistoryTracker.h"
#include "document/SelectableObject.h"
#include "document/SelectionActions.h"
#include "document/ViewAxes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace
{
const Vector GREEN(0.0f, 1.0f, 0.0f);
const Vector RED(1.0f, 0.0f, 0.0f);
// A rotation step must turn by more than 0.1 degree.
constexpr float ROTATION_DEAD_ZONE = 0.01f;
// Shift rounds the rotation angle to this many degrees.
constexpr int ROTATION_SNAP = 5;
} // namespace

QTE_BoxGizmo::QTE_BoxGizmo(QTE_Document* document) : m_pDocument(document)
{
    for (int i = 0; i < HANDLE_COUNT; ++i)
    {
        m_Handles[i] = new QTE_GizmoHandle(this, i);
        m_pDocument->AddObject(m_Handles[i]);
    }
    HideHandles();
}

QTE_BoxGizmo::~QTE_BoxGizmo()
{
    delete m_pPendingRecord;
    for (QTE_GizmoHandle* handle : m_Handles)
        m_pDocument->RemoveObject(handle);
}

void QTE_BoxGizmo::Show()
{
    m_bVisible = true;
    if (m_pDocument->m_pClickFrame)
        m_pDocument->m_pClickFrame->m_bVisible = true;
}

void QTE_BoxGizmo::Hide()
{
    m_bVisible = false;
    if (m_pDocument->m_pClickFrame)
        m_pDocument->m_pClickFrame->m_bVisible = false;
    // A pick may come before the next frame lays the handles out: a hidden box's handles, where its
    // last frame left them, must not take a click meant for what lies under them.
    HideHandles();
}

void QTE_BoxGizmo::HideHandles()
{
    for (QTE_GizmoHandle* handle : m_Handles)
        handle->m_bVisible = false;
}

void QTE_BoxGizmo::FitToSelection()
{
    MiniVector<QTE_SelectableObject*>& selection = m_pDocument->m_Selection;
    // Entities are refreshed first. Selecting one adds its members to the list (which may move its
    // storage) and sets the box to its own, so the walk goes over a copy and the union comes after.
    std::vector<QTE_SelectableObject*> selected(selection.begin(), selection.end());
    for (QTE_SelectableObject* object : selected)
    {
        if (object->Classify() == SO_ENTITY)
            object->OnSelect(nullptr);
    }
    m_vMins.Set(1e9f, 1e9f, 1e9f);
    m_vMaxs.Set(-1e9f, -1e9f, -1e9f);
    for (QTE_SelectableObject* object : selection)
    {
        QTE_VecMin(object->m_Bounds.mins, m_vMins);
        QTE_VecMax(object->m_Bounds.maxs, m_vMaxs);
    }
}

void QTE_BoxGizmo::ExtendToObject(QTE_SelectableObject* object)
{
    QTE_VecMin(object->m_Bounds.mins, m_vMins);
    QTE_VecMax(object->m_Bounds.maxs, m_vMaxs);
    if (object->Classify() == SO_ENTITY)
        object->OnSelect(m_pDocument->m_Picking.m_pViewport);
}

void QTE_BoxGizmo::BeginCreate(QTE_DocumentViewport* viewport)
{
    const QTE_DocumentWindowLink* window = m_pDocument->m_pWindow;
    if (!window)
        return;
    // A creation that never ended gives way to the new one.
    delete m_pPendingRecord;
    m_pPendingRecord = new QTE_GizmoTracker;
    m_pPendingRecord->CaptureBefore(this);

    const int step = window->GridStep();
    Vector cursor;
    viewport->GetCursorWorldPos(cursor);
    viewport->SnapToGrid(cursor, step);
    m_vMins = cursor;
    Show();
    m_bDragging = true;

    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    const float depth = static_cast<float>(QTE_SnapToGridStep(viewport->GetDepthFromOtherViews(), step));
    m_vMaxs[axes.depth] = depth;
    m_vMins[axes.depth] = depth - static_cast<float>(step);
    m_bCreating = true;
    m_iMode = MODE_RESIZE;
}

void QTE_BoxGizmo::UpdateCreate(QTE_DocumentViewport* viewport)
{
    if (m_bCreating)
        TakeCursorAsMaxs(viewport);
}

void QTE_BoxGizmo::TakeCursorAsMaxs(QTE_DocumentViewport* viewport)
{
    const QTE_DocumentWindowLink* window = m_pDocument->m_pWindow;
    if (!window)
        return;
    Vector cursor;
    viewport->GetCursorWorldPos(cursor);
    viewport->SnapToGrid(cursor, window->GridStep());
    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    m_vMaxs[axes.horizontal] = cursor[axes.horizontal];
    m_vMaxs[axes.vertical] = cursor[axes.vertical];
}

void QTE_BoxGizmo::EndDrag(QTE_DocumentViewport* viewport)
{
    const QTE_DocumentWindowLink* window = m_pDocument->m_pWindow;
    const bool vertexTool = window && window->ActiveToolId() == QTE_DocumentWindowLink::TOOL_VERTEX;
    MiniVector<QTE_SelectableObject*>& selection = m_pDocument->m_Selection;
    if (selection.count != 0 && !vertexTool)
        FitToSelection();
    for (QTE_SelectableObject* object : selection)
    {
        if (object->Role() == RO_LEVEL_OBJECT)
            QTE_CullTreeNode::RelinkObject(m_pDocument->m_pCullTree, object);
    }
    if (!m_bCreating)
        return;

    if (selection.count == 0)
        TakeCursorAsMaxs(viewport);
    m_bCreating = false;
    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    const float width = m_vMaxs[axes.horizontal] - m_vMins[axes.horizontal];
    const float height = m_vMaxs[axes.vertical] - m_vMins[axes.vertical];
    if (std::sqrt(width * width + height * height) < 1.0f)
        Hide();
    Normalize();
    m_bDragging = false;
    if (m_pPendingRecord)
    {
        m_pPendingRecord->CaptureAfter(this);
        // A tap that leaves the box as it was is no step to undo.
        std::unique_ptr<QTE_GizmoTracker> record(std::exchange(m_pPendingRecord, nullptr));
        if (record->ChangesBox())
            m_pDocument->m_pHistory->PushAction(record.release());
    }
}

void QTE_BoxGizmo::Normalize()
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (m_vMins[axis] > m_vMaxs[axis])
            std::swap(m_vMins[axis], m_vMaxs[axis]);
    }
}

void QTE_BoxGizmo::BeginHandleDrag(float pressX, float pressY)
{
    m_fPressX = pressX;
    m_fPressY = pressY;
    m_bMovedSincePress = false;
    for (QTE_GizmoHandle* handle : m_Handles)
        handle->m_bPressed = false;
    m_pDragViewport = nullptr;
    m_bDragging = false;
    m_iDragSteps = 0;
    for (QTE_SelectableObject* object : m_pDocument->m_Selection)
        object->BeginTransform();
}

void QTE_BoxGizmo::EndHandleDrag()
{
    for (QTE_GizmoHandle* handle : m_Handles)
        handle->m_bPressed = false;
    m_pDragViewport = nullptr;
    m_bDragging = false;
    QTE_HistoryTracker* history = m_pDocument->m_pHistory;
    history->BeginGroup();
    for (QTE_SelectableObject* object : m_pDocument->m_Selection)
        object->EndTransform();
    history->EndGroup();
}

void QTE_BoxGizmo::Drag()
{
    if (!m_bVisible || !m_pDragViewport)
        return;
    // The drag waits while the cursor is over another view.
    const QTE_DocumentWindowLink* window = m_pDocument->m_pWindow;
    if (!window || window->ViewportUnderCursor() != m_pDragViewport)
        return;
    if (m_iMode == MODE_ROTATE)
        RotateStep();
    else
        ResizeStep();
}

void QTE_BoxGizmo::ResizeStep()
{
    const QTE_DocumentWindowLink* window = m_pDocument->m_pWindow;
    QTE_DocumentViewport* viewport = m_pDragViewport;
    // q on the grid, r on half the grid: the centre of a box of whole grid steps may lie between lines.
    Vector q;
    if (!window->CursorClientPosition(viewport, q.x, q.y))
        return;
    // The grid point nearest the cursor need not be where the box stands: a press let go without
    // moving would move an off-grid box.
    if (!m_bMovedSincePress && q.x == m_fPressX && q.y == m_fPressY)
        return;
    m_bMovedSincePress = true;
    viewport->ScreenToWorld(q);
    Vector r = q;
    const int step = window->GridStep();
    viewport->SnapToGrid(q, step);
    viewport->SnapToGrid(r, step < 2 ? step : step / 2);

    const BBox oldBox{3, m_vMins, m_vMaxs};
    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    const int h = axes.horizontal;
    const int v = axes.vertical;
    // A moved side stays at least one unit from the opposite one.
    auto setMin = [this](int axis, float value) { m_vMins[axis] = std::min(value, m_vMaxs[axis] - 1.0f); };
    auto setMax = [this](int axis, float value) { m_vMaxs[axis] = std::max(value, m_vMins[axis] + 1.0f); };
    switch (m_pActiveHandle ? m_pActiveHandle->m_iIndex : -1)
    {
    case 0:
        setMin(h, q.x);
        setMax(v, q.y);
        break;
    case 1:
        setMin(h, q.x);
        break;
    case 2:
        setMin(h, q.x);
        setMin(v, q.y);
        break;
    case 3:
        setMax(v, q.y);
        break;
    case 4:
        for (const auto& [axis, centre] : {std::pair{h, r.x}, std::pair{v, r.y}})
        {
            const float half = (m_vMaxs[axis] - m_vMins[axis]) * 0.5f;
            m_vMins[axis] = centre - half;
            m_vMaxs[axis] = centre + half;
        }
        break;
    case 5:
        setMin(v, q.y);
        break;
    case 6:
        setMax(h, q.x);
        setMax(v, q.y);
        break;
    case 7:
        setMax(h, q.x);
        break;
    case 8:
        setMax(h, q.x);
        setMin(v, q.y);
        break;
    default:
        QTE_Printf("Dev Fail(): неизвестный хендл гизмо!");
        break;
    }

    if (window->ActiveToolId() != QTE_DocumentWindowLink::TOOL_VERTEX)
    {
        for (QTE_SelectableObject* object : m_pDocument->m_Selection)
            object->FitToBox(this, oldBox);
        // A box that stood still, or one that only selects, changed nothing of the map.
        if (m_pDocument->m_Selection.count > 0 && (m_vMins != oldBox.mins || m_vMaxs != oldBox.maxs))
            m_pDocument->MarkModified();
    }
}

void QTE_BoxGizmo::RotateStep()
{
    QTE_DocumentViewport* viewport = m_pDragViewport;
    const QTE_ViewAxes axes = QTE_GetViewAxes(viewport);
    const Vector centre = m_vMins + (m_vMaxs - m_vMins) * 0.5f;
    const float radius = QTE_HalfDistance(m_vMins, m_vMaxs);
    Vector cursor;
    viewport->GetCursorWorldPos(cursor);
    cursor[axes.depth] = centre[axes.depth];
    const Vector toCentre = NormalizeOrUp(centre - cursor);

    const Vector previous = m_vAngles;
    float angle =
        std::atan2(toCentre[axes.vertical], toCentre[axes.horizontal]) * 180.0f / std::numbers::pi_v<float>;
    if (m_pDocument->m_pWindow->IsKeyDown(VK_SHIFT))
        angle = static_cast<float>(QTE_SnapToGridStep(angle, ROTATION_SNAP));
    m_vAngles[axes.depth] = angle;

    DrawLine(centre, centre - toCentre * radius, GREEN);
    DrawLine(centre, centre - m_vStartDirection * radius, RED);
    m_pDocument->RequestRedraw();

    Vector delta = m_vAngles - previous;
    if (m_iDragSteps == 0)
    {
        delta = Vector();
        m_vStartDirection = toCentre;
    }
    ++m_iDragSteps;
    // Smaller turns are dropped, not saved up: a very slow drag turns nothing.
    if (delta.Dot(delta) > ROTATION_DEAD_ZONE)
    {
        MiniVector<QTE_SelectableObject*>& selection = m_pDocument->m_Selection;
        for (QTE_SelectableObject* object : selection)
            object->Rotate(centre, delta);
        if (selection.count != 0)
            FitToSelection();
        m_pDocument->RequestRedraw();
    }

    DrawBoxOutlineStippled(m_vMins, m_vMaxs, DragColor());
    DrawCircle(centre, radius, GREEN, axes.horizontal, axes.vertical, axes.depth);
}

Vector QTE_BoxGizmo::DragColor() const
{
    return m_iColorScheme == SCHEME_NEW_OBJECT ? Vector(1.0f, 1.0f, 0.0f) : Vector(1.0f, 0.0f, 0.0f);
}

Vector QTE_BoxGizmo::IdleColor() const
{
    return m_iColorScheme == SCHEME_NEW_OBJECT ? Vector(0.9f, 0.9f, 0.0f) : Vector(1.0f, 0.5f, 0.0f);
}
