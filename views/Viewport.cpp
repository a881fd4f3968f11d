/*
 * Builds a viewport and keeps its view-mode state consistent. The mode decides which world axes
 * map to the screen, the caption text, and whether the pan or the camera supplies the view
 * vectors. The constructor places the pan from the panel size and zoom, sets up a turning camera
 * whose frustum is bound back to this viewport, and makes framebuffer objects when a context is
 * available. SetViewMode and RestoreView refuse a mode outside 0..3, and UpdateCaption falls back
 * to empty text for any mode or render type outside its tables. ScreenToWorld converts pane pixels
 * to world coordinates in 2D, and UnProject does the same through the current GL matrices.
 */
#include "views/Viewport.h"

#include "engine/GLEntryPoints.h"

#include "core/ConsoleOutput.h"
#include "plugins/plugin_api/ExchangeRecords.h"
#include "views/GLPanel.h"
#include "views/LightPreview.h"

#include <cstdio>

namespace
{
// Indexed by the VIEW_* value 0..3.
const char* const g_ViewModeNames[] = {"3D", "2D XY", "2D XZ", "2D YZ"};
// Indexed by render type minus one, so types 1..7 have a suffix and any other value leaves the
// caption without one.
const char* const g_RenderTypeSuffixes[] = {"/С Текстурированием", "/Без текстурирования", "/С Освещением",
                                            "/Масштаб лайтмап",    "/Каркасная модель",    "/Эффекты",
                                            "/Зоны колоизации"};
} // namespace

QTE_Viewport::QTE_Viewport(TGLPanel* panel, TQteDocumentWindow* window) : m_pPanel(panel), m_pWindow(window)
{
    // Zoom is set first because the pan below divides by it. For an 800 x 600 panel the pan
    // becomes (-3200, 2400).
    m_fZoom = 0.25f;
    // The panel's top-left corner lies at (-w, -h) pixels from the view origin.
    m_fPanX = -ClientWidth() / m_fZoom;
    m_fPanY = ClientHeight() / m_fZoom;
    // Started here so that the first frame time is measured from construction.
    m_Stopwatch.Start();
    // Without a panel no paint callback is installed, and the sizes fall back to the fields, which
    // start at 0, so the pan stays at zero.
    if (panel)
        panel->setPaintCallback(QTE_PaintCurrentViewport);
    m_Camera.SetMode(QTE_Camera::MODE_TURN);
    m_Camera.SetPosition(Vector(100, 100, 100));
    m_Camera.SetAngles(Vector(45, 0, 0));
    m_Camera.m_Frustum.Bind(this, &m_Camera);
    // A panel that cannot have its context yet (not shown on X11) gets them in its first lighted frame.
    if (panel && QTE_LSR_IsAvailable() && panel->makeCurrent())
        CreateFBOs();
    // Built last, once the default mode and render type are in place.
    UpdateCaption();
}

void QTE_Viewport::UpdateViewVectors()
{
    Vector* vectors = m_vViewVectors;
    switch (m_iViewMode)
    {
    case VIEW_3D:
        vectors[VIEW_ORIGIN] = m_Camera.m_vPosition;
        vectors[VIEW_FORWARD] = m_Camera.m_vForward;
        vectors[VIEW_UP] = m_Camera.m_vUp;
        vectors[VIEW_RIGHT] = m_Camera.m_vRight;
        // In 3D the camera supplies all four vectors, origin included, so this returns before the
        // pan origin below is written.
        return;
    case VIEW_XZ:
        vectors[VIEW_FORWARD] = Vector(0, 1, 0);
        vectors[VIEW_UP] = Vector(0, 0, 1);
        vectors[VIEW_RIGHT] = Vector(1, 0, 0);
        break;
    case VIEW_YZ:
        vectors[VIEW_FORWARD] = Vector(1, 0, 0);
        vectors[VIEW_UP] = Vector(0, 0, 1);
        vectors[VIEW_RIGHT] = Vector(0, 1, 0);
        break;
    // VIEW_XY, and any mode not listed, looks down -z with y up.
    default:
        vectors[VIEW_FORWARD] = Vector(0, 0, -1);
        vectors[VIEW_UP] = Vector(0, 1, 0);
        vectors[VIEW_RIGHT] = Vector(1, 0, 0);
        break;
    }
    // A 2D view's origin is its pan, at depth 0.
    vectors[VIEW_ORIGIN] = Vector(m_fPanX, m_fPanY, 0);
}

int QTE_Viewport::ClientWidth() const
{
    return m_pPanel ? m_pPanel->width() : m_iClientWidth;
}

int QTE_Viewport::ClientHeight() const
{
    return m_pPanel ? m_pPanel->height() : m_iClientHeight;
}

void QTE_Viewport::SetViewMode(int mode)
{
    // A refused mode leaves the axes, the cursor capture and the caption as they were.
    if (mode < VIEW_3D || mode > VIEW_YZ)
    {
        QTE_Printf("QTE_Viewport::SetViewMode(): неизвестный режим %d", mode);
        return;
    }
    m_iViewMode = mode;
    // Dropping the capture means the next frame shows the cursor and reads no mouse delta.
    m_bCursorCaptured = false;
    switch (mode)
    {
    // XZ view: world x runs across, z runs up, and y is the depth axis.
    case VIEW_XZ:
        m_iAxisX = 0;
        m_iAxisY = 2;
        m_iAxisDepth = 1;
        break;
    case VIEW_YZ:
        m_iAxisX = 1;
        m_iAxisY = 2;
        m_iAxisDepth = 0;
        break;
    // XY and 3D views use x across, y up and z as depth.
    default:
        m_iAxisX = 0;
        m_iAxisY = 1;
        m_iAxisDepth = 2;
        break;
    }
    UpdateCaption();
}

void QTE_Viewport::UpdateCaption()
{
    const char* mode = m_iViewMode >= VIEW_3D && m_iViewMode <= VIEW_YZ ? g_ViewModeNames[m_iViewMode] : "";
    const char* suffix =
        m_iRenderType >= 1 && m_iRenderType <= 7 ? g_RenderTypeSuffixes[m_iRenderType - 1] : "";
    // snprintf truncates to the 512-byte buffer and always null-terminates it.
    snprintf(m_szCaption, sizeof(m_szCaption), "%s%s", mode, suffix);
}

void QTE_Viewport::StoreView(ExchangeViewCamera& camera, int32_t& viewMode, int32_t& renderType) const
{
    // Only the camera's position and angles are recorded; the zoom and pan of a 2D view are not
    // part of the record.
    camera.position = m_Camera.m_vPosition;
    camera.angles = m_Camera.m_vAngles;
    viewMode = m_iViewMode;
    renderType = m_iRenderType;
}

void QTE_Viewport::RestoreView(const ExchangeViewCamera& camera, int32_t viewMode, int32_t renderType)
{
    // A damaged record leaves the view as it was.
    if (viewMode < VIEW_3D || viewMode > VIEW_YZ)
    {
        QTE_Printf("QTE_Viewport::RestoreView(): неизвестный режим %d", viewMode);
        return;
    }
    m_Camera.SetPosition(camera.position);
    m_Camera.SetAngles(camera.angles);
    SetViewMode(viewMode);
    // The render type is taken without a range check; UpdateCaption simply omits the suffix for
    // values outside 1..7.
    m_iRenderType = renderType;
    // Called again because the call inside SetViewMode ran before the render type changed.
    UpdateCaption();
}

void QTE_Viewport::ScreenToWorld(Vector& point) const
{
    if (!Is2DView())
        return;
    // Screen y runs down, world axes run up.
    point.x = point.x / m_fZoom + m_fPanX;
    // Example: at zoom 0.25 with the pan at (-3200, 2400), pixel (400, 300) becomes x = 400 / 0.25
    // - 3200 = -1600 and y = -300 / 0.25 + 2400 = 1200.
    point.y = -point.y / m_fZoom + m_fPanY;
}

bool QTE_Viewport::UnProject(const Vector& windowPoint, Vector& out) const
{
    Matrix4 modelView;
    Matrix4 projection;
    int viewport[4];
    // Reads whatever matrices GL currently holds, so the viewport's context must be current with
    // its projection already set up.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.m);
    glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The pane counts y down from its top, GL up from the bottom.
    Vector flipped(windowPoint.x, static_cast<float>(viewport[3]) - windowPoint.y, windowPoint.z);
    return QTE_UnProjectPoint(flipped, modelView, projection, viewport, out);
}
