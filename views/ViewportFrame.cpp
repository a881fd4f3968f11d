// A viewport's frame: projection, pick, grid, the document's frame and the pixel-space overlays.
#include "views/Viewport.h"

#include "engine/GLEntryPoints.h"

#include "brgui/HostBinding.h"
#include "brgui/UIFont.h"
#include "core/ActiveDocument.h"
#include "core/Cursor.h"
#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/RenderPluginGame.h"
#include "document/StatusText.h"
#include "engine/GLContext.h"
#include "plugin_host/GameSimPlugin.h"
#include "plugin_host/RePlugin.h"
#include "plugin_host/RenderHostSlots.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Tool.h"

#include <QPushButton>
#include <QScrollBar>

namespace
{
// Set only for the span of qe_gl_render_frame in DrawFrame. It is how the paint callback and the
// clear colour find the viewport being drawn.
QTE_Viewport* g_currentViewport = nullptr;
// Written by the set-up of each 2D view and kept between frames.
Vector g_contrastColor2D;

void SetTextColour(const Vector& colour)
{
    for (int i = 0; i < 3; ++i)
        g_BrGuiTextColour[i] = colour[i];
}
} // namespace

QTE_Viewport* QTE_GetCurrentViewport()
{
    return g_currentViewport;
}

void QTE_PaintCurrentViewport()
{
    // A paint that arrives outside DrawFrame does nothing.
    if (g_currentViewport)
        g_currentViewport->PaintCallback();
}

Vector QTE_ContrastColor2D()
{
    return g_contrastColor2D;
}

void QTE_ApplyViewportClearColor()
{
    // Outside a frame there is no current viewport, so the 3D background is used.
    const bool twoD = g_currentViewport && g_currentViewport->Is2DView();
    const QTE_Color3& c = twoD ? EditorOptions.GridOptions.m_cViewportBackground2D
                               : EditorOptions.GridOptions.m_cViewportBackground3D;
    // The bytes 0..255 are scaled to 0..1, with alpha 1.
    glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
}

void QTE_Viewport::Redraw()
{
    if (m_pWindow && m_pWindow->m_bActiveChild)
        DrawFrame();
}

void QTE_Viewport::RedrawExposed()
{
    // A window that is being destroyed is skipped.
    if (!m_pWindow || m_pWindow->m_bDestroying)
        return;
    if (m_pWindow->m_bActiveChild)
    {
        DrawFrame();
        return;
    }
    QTE_Document* document = m_pWindow->m_pDocument.get();
    QTE_Document* active = QTE_GetActiveDocument();
    // The render plug-in's game switches to this window's document for one frame. It is switched
    // back afterwards, but only when there is an active document and it is a different one.
    QTE_SetRenderPluginGame(document);
    DrawFrame();
    if (active && active != document)
        QTE_SetRenderPluginGame(active);
}

void QTE_Viewport::DrawFrame()
{
    // Without a game, a panel, or (below) a panel context, the frame is skipped.
    if (!m_pWindow->m_pGame || !m_pPanel)
        return;
    m_pGLContext = m_pPanel->Context();
    if (!m_pGLContext)
        return;
    // The paint callback reaches this viewport only through g_currentViewport, so it is set before
    // rendering and cleared right after. The document keeps its own pointer.
    g_currentViewport = this;
    m_pWindow->m_pDocument->m_pCurrentViewport = this;
    qe_gl_render_frame(m_pGLContext);
    g_currentViewport = nullptr;
    m_pPanel->FrameDrawn();
    // Text goes back to white after the frame, because SetupProjection set it to the background's
    // contrast colour.
    SetTextColour(Vector(1, 1, 1));
    if (m_pWindow->ViewportUnder() == this)
    {
        Vector position;
        GetCursorWorldPosWithDepth(position);
        // Status slot 3 shows the cursor position only for the viewport under the pointer.
        QTE_SetStatusText(3, "Позиция: %0.0f %0.0f", position.x, position.y);
    }
}

void QTE_Viewport::PaintCallback()
{
    QTE_Document* document = m_pWindow->m_pDocument.get();
    const bool twoD = Is2DView();
    // Carries this viewport's render type through the frame; it is set back to 1 at the end.
    g_iCurrentRenderType = m_iRenderType;
    QTE_ApplyViewportClearColor();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Matrix4 axes = Matrix4::Identity();
    // The pick sees the full world transform (projection times the axis rotation). Each
    // SetupProjection call also adds the pan velocity, so keyboard panning moves twice per frame.
    SetupProjection();
    BuildAxisMatrix(axes, m_iViewMode);
    glMultMatrixf(axes.m);
    document->RunPendingPick(this);
    // The pick leaves GL state of its own.
    SetupProjection();
    if (m_pWindow->ViewportUnder() == this)
        document->UpdateCursorRay();

    if (twoD)
    {
        m_Reference.Draw();
        if (EditorOptions.GridOptions.m_bShowIn2D)
            DrawGrid();
    }
    else
    {
        if (EditorOptions.GridOptions.m_bShowIn3D)
            DrawGrid();
        DrawAxes();
    }
    // The axis rotation is applied again only now. The reference, grid and axes above were drawn
    // in view coordinates, and the document is drawn in world axes.
    glMultMatrixf(axes.m);
    UpdateViewVectors();
    document->RenderViewport(this);
    QTE_GameSimPlugin* simulation = m_bSimulation ? document->m_pGameSimPlugin : nullptr;
    if (simulation)
        simulation->OnViewportDraw();

    qe_gl_update_viewport(m_pGLContext);
    // The frame count is published once the summed time passes one second, then both start again
    // from zero; any time beyond the second is dropped.
    m_fFpsTime += m_fFrameTime;
    ++m_iFpsFrames;
    if (m_fFpsTime > 1.0f)
    {
        m_fFpsTime = 0.0f;
        m_iFps = m_iFpsFrames;
        m_iFpsFrames = 0;
    }
    // The caption sits 5 pixels to the right of the window's first mode button, 4 pixels from the
    // top.
    BrGuiPrintf(m_pWindow->m_pModeButtons[0]->width() + 5, 4, "%s (%d fps)", m_szCaption, m_iFps);
    if (twoD && document->m_pBoxGizmo->IsVisible())
        document->m_pBoxGizmo->DrawExtentLabels(this);
    if (twoD && m_pWindow->m_pActiveTool)
        m_pWindow->m_pActiveTool->RenderOverlay();
    if (simulation)
        simulation->OnViewportOverlay();
    if (twoD)
        DrawRulers();
    g_iCurrentRenderType = 1;
}

void QTE_Viewport::PrintOverlay(int x, int y, const char* text) const
{
    BrGuiPrintf(x, y, "%s", text);
}

void QTE_Viewport::SetupProjection()
{
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glLoadIdentity();
    QScrollBar* horizontal;
    QScrollBar* vertical;
    GetScrollBars(horizontal, vertical);
    // The scroll bars of this viewport's slot are hidden on every set-up.
    if (horizontal)
        horizontal->hide();
    if (vertical)
        vertical->hide();
    const bool twoD = Is2DView();
    if (twoD)
    {
        // The negative y scale makes world y grow upward on screen, and the tiny z scale flattens
        // depth.
        glScalef(m_fZoom, -m_fZoom, 0.00005f);
        // The velocity is added once per set-up rather than per second of frame time.
        m_fPanX += m_fPanVelocityX;
        m_fPanY += m_fPanVelocityY;
        glTranslatef(-m_fPanX, -m_fPanY, 0.0f);
    }
    QTE_Document* document = m_pWindow->m_pDocument.get();
    document->ResetTransformHandles();
    // Mouse look comes after the pan and the handle reset, and before the frustum update, so the
    // frustum sees this frame's camera.
    ApplyMouseLook();
    m_Camera.m_Frustum.Update();

    GetCursorWorldPos(m_vCursorWorldPos);
    m_vViewCentre = Vector(ClientWidth() * 0.5f, ClientHeight() * 0.5f, 0.0f);
    ScreenToWorld(m_vViewCentre);

    const QTE_Color3& background = twoD ? EditorOptions.GridOptions.m_cViewportBackground2D
                                        : EditorOptions.GridOptions.m_cViewportBackground3D;
    // Each channel is one minus the background's; a (255, 255, 255) background gives black text.
    const Vector contrast(1.0f - background[0] / 255.0f, 1.0f - background[1] / 255.0f,
                          1.0f - background[2] / 255.0f);
    SetTextColour(contrast);
    if (twoD)
        g_contrastColor2D = contrast;
    if (document->m_pRenderPlugin)
        document->m_pRenderPlugin->BeginFrame();
}

void QTE_Viewport::ApplyMouseLook()
{
    Vector delta;
    if (m_bCursorCaptured)
    {
        // Only a captured cursor is hidden and read for a delta.
        QTE_ShowCursor(false);
        ReadMouseDelta(delta);
    }
    else
    {
        QTE_ShowCursor(true);
    }
    QTE_Tool* tool = m_pWindow->m_pActiveTool;
    bool consumed = false;
    // The tool gets the delta only outside camera mode and only while the pointer is over this
    // viewport, and it is pointed at this viewport first.
    if (tool && !m_pWindow->m_bCameraMode && m_pWindow->ViewportUnder() == this)
    {
        tool->SetViewport(this);
        consumed = tool->OnMouseMove(delta);
    }
    // In 2D the tool's answer is not used. In 3D a delta the tool did not consume moves the
    // camera.
    if (Is2DView())
        return;
    if (!consumed)
        m_Camera.Move(delta.x, delta.y);
    // The camera's view is applied on every 3D set-up, whether or not the camera moved.
    m_Camera.SetupView(*this);
}

void QTE_Viewport::GetScrollBars(QScrollBar*& horizontal, QScrollBar*& vertical) const
{
    horizontal = vertical = nullptr;
    const int number = Number();
    if (number == 0)
        return;
    // The scroll bars are found by object name; viewport 2, for example, looks for sb2H and sb2V.
    horizontal = m_pWindow->findChild<QScrollBar*>(QStringLiteral("sb%1H").arg(number));
    vertical = m_pWindow->findChild<QScrollBar*>(QStringLiteral("sb%1V").arg(number));
}

int QTE_Viewport::Number() const
{
    // The window's 0-based index plus one.
    return m_pWindow ? m_pWindow->IndexOfViewport(this) + 1 : 0;
}
