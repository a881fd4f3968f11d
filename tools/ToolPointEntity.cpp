/*
 * Places point entities. A left click in a 3D view casts the cursor ray and puts the placement
 * just off the hit face, so the class's box clears the face. A click on empty space in a 2D view
 * makes the placement follow the cursor on that view's axes until the button is released. A click
 * on a non-brush level object selects it and fits the box gizmo around it, and mouse moves in 3D
 * then drag the 3D gizmo. The create hotkey makes an entity of the chosen class at m_vPlacement,
 * which RenderScene and RenderOverlay show.
 */
#include "tools/ToolPointEntity.h"

#include "core/ActiveDocument.h"
#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/HotkeyExecutor.h"
#include "core/common/BoundedCopy.h"
#include "document/BoxGizmo.h"
#include "document/ClassDescriptors.h"
#include "document/CreationStep.h"
#include "document/Document.h"
#include "document/DrawingUtilities.h"
#include "document/Entity.h"
#include "document/Gizmo3D.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "document/RayCast.h"
#include "document/SelectionActions.h"
#include "document/SelectionList.h"
#include "document/WorldLimits.h"
#include "engine/GLEntryPoints.h"
#include "tools/ToolInput.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
enum
{
    CMD_CREATE_ENTITY = 1000
};

enum
{
    BUTTON_MIDDLE = 1,
    BUTTON_RIGHT = 2
};

// The cursor ray reaches this far into the map.
constexpr float RAY_LENGTH = 1e9f;
// The smallest corner distance starts here, so any corner is nearer.
constexpr float NO_CORNER = 999990.0f;
// The deepest corner of the box ends up this far in front of the face.
constexpr float FACE_GAP = 0.5f;
// The guide lines reach this far from the point.
constexpr float GUIDE_REACH = 1200000.0f;
// Half the side of the square the coordinates are printed around.
constexpr float LABEL_HALF = 32.0f;

// Example: a component of 192 gives 192/255 ≈ 0.75 for the box but 192/384 = 0.5 for the dimmer
// guides.
Vector GuideColor(float scale)
{
    const QTE_Color3& c = EditorOptions.m_cPointEntToolLines;
    return Vector(c[0] / scale, c[1] / scale, c[2] / scale);
}

void DrawLine(const Vector& from, const Vector& to)
{
    glVertex3f(from.x, from.y, from.z);
    glVertex3f(to.x, to.y, to.z);
}
} // namespace

// Nothing is done, and false returned, when the tool's viewport has no document. The right button
// opens the context menu and also returns false.
bool QTE_ToolPointEntity::OnMouseDown(int button, bool /*doubleClick*/)
{
    QTE_Viewport* viewport = m_pViewport;
    if (!QTE_ViewportDocument(viewport))
        return false;
    if (button == BUTTON_MIDDLE && viewport->Is2DView())
    {
        viewport->CaptureMouse();
        return true;
    }
    if (button == BUTTON_RIGHT)
    {
        viewport->m_pWindow->ShowContextMenu(viewport);
        return false;
    }
    QTE_QueuePickAtCursor(viewport, [this, viewport](QTE_SelectableObject* picked, int)
                          { OnPickResult(viewport, picked); });
    return true;
}

// The cases are checked in order. A picked non-brush level object is selected. An empty click in
// 2D starts placing. Everything else, including any 3D click or a picked brush, falls through to
// the cursor ray.
void QTE_ToolPointEntity::OnPickResult(QTE_Viewport* viewport, QTE_SelectableObject* picked)
{
    QTE_Document* document = QTE_ViewportDocument(viewport);
    if (picked && picked->Role() == RO_LEVEL_OBJECT && picked->Classify() != SO_BRUSH)
    {
        QTE_BoxGizmo* box = document->m_pBoxGizmo;
        box->Show();
        document->ClearSelection();
        // The selection change becomes one undo action, built from snapshots taken before and
        // after the object is marked.
        auto* action = new QTE_SelectAction;
        action->CaptureBefore(document);
        picked->m_bSelected = true;
        QTE_AddUniqueSelectable(document->m_Selection, picked);
        action->CaptureAfter(document);
        document->m_pHistory->PushAction(action);
        box->FitToSelection();
        return;
    }
    if (!picked && viewport->Is2DView())
    {
        m_bPlacing2D = true;
        return;
    }

    qte_ray_cast_s ray{};
    ray.start = document->m_vCursorRayOrigin;
    ray.through = document->m_vCursorRayOrigin + document->m_vCursorRayDirection * RAY_LENGTH;
    document->CastRay(&ray);
    const QTE_MapFace* face = ray.bestFace;
    // When the ray hits no face, the placement stays where it was.
    if (!face)
        return;
    Vector mins, maxs;
    ClassBox(mins, maxs);
    const Vector& normal = face->m_Plane.normal;
    float nearest = NO_CORNER;
    // nearest is the smallest signed distance of a box corner from the face plane, with the box
    // centred on the hit point. Example: floor normal (0,0,1), dist 0, hit (0,0,0) and box −16..16
    // give nearest = −16, so the placement becomes (0,0,16.5).
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector offset((corner & 1) ? maxs.x : mins.x, (corner & 2) ? maxs.y : mins.y,
                            (corner & 4) ? maxs.z : mins.z);
        nearest = std::min(nearest, normal.Dot(ray.hitPoint + offset) - face->m_Plane.dist);
    }
    m_vPlacement = ray.hitPoint + normal * (std::fabs(nearest) + FACE_GAP);
}

bool QTE_ToolPointEntity::OnMouseUp(int /*button*/)
{
    if (m_pViewport)
        m_pViewport->m_bCursorCaptured = false;
    m_bPlacing2D = false;
    return false;
}

// Keys are always reported as handled, even when no command fires or there are no hotkeys.
bool QTE_ToolPointEntity::OnKeyDown(int virtualKey)
{
    if (!m_pHotkeys || !QTE_ViewportDocument(m_pViewport))
        return true;
    QTE_RunToolCommands(*m_pHotkeys, m_pViewport, virtualKey,
                        [this](int id)
                        {
                            if (id == CMD_CREATE_ENTITY)
                                CreateEntity();
                            // Returning true means the executor never treats a key as passed on.
                            return true;
                        });
    return true;
}

bool QTE_ToolPointEntity::OnKeyUp(int virtualKey)
{
    if (m_pHotkeys)
        m_pHotkeys->KeyUp(static_cast<uint8_t>(virtualKey));
    return false;
}

// With no document, or in 2D views, the base tool's handling is used. In 3D the mouse drags the 3D
// gizmo only while the box gizmo is shown.
bool QTE_ToolPointEntity::OnMouseMove(const Vector& delta)
{
    QTE_Document* document = QTE_ViewportDocument(m_pViewport);
    if (!document || m_pViewport->Is2DView())
        return QTE_Tool::OnMouseMove(delta);
    if (!document->m_pBoxGizmo->IsVisible())
        return false;
    document->m_p3DGizmo->Drag(delta);
    return true;
}

void QTE_ToolPointEntity::OnActivate()
{
    if (TQteDocumentWindow* window = QTE_ActiveDocumentWindow())
        window->FillPointObjectTypes();
}

void QTE_ToolPointEntity::OnDeactivate()
{
    m_bPlacing2D = false;
    if (TQteDocumentWindow* window = QTE_ActiveDocumentWindow())
        window->FillObjectTypes();
}

// Brushes cannot be picked, so a click on a brush comes back as empty space and the ray places the
// entity on it.
bool QTE_ToolPointEntity::CanPick(int kind)
{
    return kind != SO_BRUSH;
}

// The name is cut to fit the buffer, with a console message when that happens. A null name becomes
// empty, which CreateEntity refuses.
void QTE_ToolPointEntity::SetEntityClass(const char* name, QTE_ObjectClassDescriptor* objectClass)
{
    if (!QTE_BoundedCopy(m_szClassName, sizeof(m_szClassName), name ? name : ""))
        QTE_Printf("QTE_ToolPointEntity::SetEntityClass(): имя класса обрезано до %s\n", m_szClassName);
    m_pClass = objectClass;
}

void QTE_ToolPointEntity::CreateEntity()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    // An entity without a class is of no use to a compiler or the game.
    if (m_szClassName[0] == '\0')
    {
        QTE_Printf("Сущность не создана: класс не выбран (в FGD игры нет точечных классов)\n");
        return;
    }
    QTE_CreationStep step(document);
    step.Push(document->CreatePointEntity(m_szClassName, m_vPlacement));
    document->RequestRedraw();
}

// Without a class, a 32-unit cube centred on the point is used.
void QTE_ToolPointEntity::ClassBox(Vector& mins, Vector& maxs) const
{
    if (m_pClass)
    {
        mins = m_pClass->m_Box.mins;
        maxs = m_pClass->m_Box.maxs;
        return;
    }
    mins = Vector(-16.0f, -16.0f, -16.0f);
    maxs = Vector(16.0f, 16.0f, 16.0f);
}

// Runs only for a current 2D viewport that is also the one under the mouse in its window. Only the
// view's two axes change, and the depth coordinate keeps its last value.
void QTE_ToolPointEntity::FollowCursor2D()
{
    QTE_Viewport* viewport = QTE_GetCurrentViewport();
    if (!viewport || !viewport->Is2DView() || !viewport->m_pWindow ||
        viewport->m_pWindow->ViewportUnder() != viewport)
        return;
    Vector cursor;
    viewport->GetCursorWorldPos(cursor);
    viewport->SnapToGrid(cursor);
    const Vector before = m_vPlacement;
    m_vPlacement[viewport->m_iAxisX] = cursor[viewport->m_iAxisX];
    m_vPlacement[viewport->m_iAxisY] = cursor[viewport->m_iAxisY];
    // A zoomed-out view reaches far beyond the world; an entity placed there would be lost to the game.
    QTE_HoldInMapWorld(QTE_ViewportDocument(viewport), m_vPlacement);
    // Only the view under the cursor draws as the mouse moves; every view shows the point and its label.
    if (m_vPlacement != before)
        viewport->m_pWindow->RequestRedraw();
}

// The check runs before the base call, while m_pViewport still names the viewport.
void QTE_ToolPointEntity::ReleaseWindow(const TQteDocumentWindow& window)
{
    if (window.IndexOfViewport(m_pViewport) >= 0)
        m_bPlacing2D = false;
    QTE_Tool::ReleaseWindow(window);
}

void QTE_ToolPointEntity::RenderScene(QTE_Document& /*document*/)
{
    // 2D placement is driven from rendering, so the point follows the cursor on every frame while
    // the button is held.
    if (m_bPlacing2D)
        FollowCursor2D();
    Vector mins, maxs;
    ClassBox(mins, maxs);
    glEnable(GL_DEPTH_TEST);
    DrawBoxOutline(m_vPlacement + mins, m_vPlacement + maxs, GuideColor(255.0f));

    const Vector guide = GuideColor(384.0f);
    glColor3f(guide.x, guide.y, guide.z);
    glBegin(GL_LINES);
    // For each axis, two guides run from the box's faces outward. Example for x with box −16..16:
    // from x − 16 to x − 1200000, and from x + 16 to x + 1200000.
    for (int axis = 0; axis < 3; ++axis)
    {
        Vector low, high, far;
        low[axis] = mins[axis];
        high[axis] = maxs[axis];
        far[axis] = GUIDE_REACH;
        DrawLine(m_vPlacement + low, m_vPlacement - far);
        DrawLine(m_vPlacement + high, m_vPlacement + far);
    }
    glEnd();
}

void QTE_ToolPointEntity::RenderOverlay()
{
    QTE_Document* document = QTE_GetActiveDocument();
    auto* viewport = document ? static_cast<QTE_Viewport*>(document->m_pCurrentViewport) : nullptr;
    if (!viewport || !viewport->Is2DView())
        return;
    const int h = viewport->m_iAxisX;
    const int v = viewport->m_iAxisY;
    const float zoom = viewport->m_fZoom;
    const Vector a = m_vPlacement - Vector(LABEL_HALF, LABEL_HALF, LABEL_HALF);
    const Vector b = m_vPlacement + Vector(LABEL_HALF, LABEL_HALF, LABEL_HALF);
    // Offsets are divided by zoom, so they shrink in world units as the view zooms in. At zoom 2
    // the 10 becomes 5 units.
    Vector horizontal(a[h] + 10.0f / zoom, b[v] + 15.0f / zoom, 0.0f);
    Vector vertical(a[h] - 40.0f / zoom, b[v] - 10.0f / zoom, 0.0f);
    viewport->WorldToScreen(horizontal);
    viewport->WorldToScreen(vertical);
    char text[64];
    // The horizontal and vertical coordinates are printed with three decimals, and the buffer is
    // reused for both.
    snprintf(text, sizeof(text), "%0.3f", m_vPlacement[h]);
    viewport->PrintOverlay(static_cast<int>(horizontal.x), static_cast<int>(horizontal.y), text);
    snprintf(text, sizeof(text), "%0.3f", m_vPlacement[v]);
    viewport->PrintOverlay(static_cast<int>(vertical.x), static_cast<int>(vertical.y), text);
}
