#pragma once

#include "core/FrustumViewport.h"
#include "core/Matrix4.h"
#include "core/Stopwatch.h"
#include "core/common/MiniVector.h"
#include "core/common/Vector.h"
#include "document/DocumentViewport.h"
#include "document/DocumentViews.h"
#include "views/Camera.h"
#include "views/Reference.h"

class QScrollBar;
class TGLPanel;
class TQteDocumentWindow;
class QTE_FBOBuffers;
struct qe_gl_context_descriptor_s;

// A framebuffer object of one viewport's context with the light preview's render-target set attached.
struct qte_cross_context_fbo_s
{
    uint32_t framebuffer;
    // Not owned: the light preview's pool holds it.
    QTE_FBOBuffers* buffers;
};

// One GL pane of a document window.
class QTE_Viewport : public QTE_FrustumViewport, public QTE_DocumentViewport, public QTE_RecordedView
{
public:
    enum
    {
        VIEW_3D = 0,
        VIEW_XY = 1,
        VIEW_XZ = 2,
        VIEW_YZ = 3
    };

    // Zoom limits of a 2D view.
    static constexpr float MIN_ZOOM = 0.0125f;
    static constexpr float MAX_ZOOM = 256.0f;

    // Frame rate: seconds and frames of the second under way, frames of the last whole second.
    float m_fFpsTime = 0.0f;
    int m_iFpsFrames = 0;
    int m_iFps = 0;
    // The game-simulation plug-in draws into the view; the cursor is captured meanwhile.
    bool m_bSimulation = false;
    // While set the cursor is hidden and recentred every frame; its offset drives the camera or tool.
    bool m_bCursorCaptured = false;
    // View units added to the pan at every projection set-up (2D keyboard panning).
    float m_fPanVelocityX = 0.0f;
    float m_fPanVelocityY = 0.0f;
    // The stopwatch reading of the last frame, in seconds.
    float m_fPrevFrameTime = 0.0f;
    // Pixels per world unit.
    float m_fZoom = 1.0f;
    // World coordinates, along the horizontal and vertical axes, of the pane's top left corner.
    float m_fPanX = 0.0f;
    float m_fPanY = 0.0f;
    int m_iClientWidth = 0;
    int m_iClientHeight = 0;
    // 0 3D, 1 XY, 2 XZ, 3 YZ; non-zero means a 2D view.
    int m_iViewMode = VIEW_3D;
    // World axes (0 x, 1 y, 2 z) shown along the screen's x and y, and the depth axis.
    int m_iAxisX = 0;
    int m_iAxisY = 1;
    int m_iAxisDepth = 2;
    // One of the RENDER_* types of the document's viewports.
    int m_iRenderType = RENDER_WIREFRAME;
    // Seconds between the last two frames.
    float m_fFrameTime = 0.0f;
    // The GL context the viewport draws in: its panel's, taken at every redraw; null while it has none.
    qe_gl_context_descriptor_s* m_pGLContext = nullptr;
    // Its frustum is bound to this viewport and updated once per frame.
    QTE_Camera m_Camera;
    // The view mode's name and the render type's suffix.
    char m_szCaption[512] = {};
    QTE_Reference m_Reference;
    // Started at construction; the frame times are read from it.
    QTE_Stopwatch m_Stopwatch;
    // The panel the viewport draws into and the document window that holds it; null while none (tests).
    // Not owned.
    TGLPanel* m_pPanel = nullptr;
    TQteDocumentWindow* m_pWindow = nullptr;
    // The cursor in world axes (depth 0) and the view coordinates of the panel's centre, per frame.
    Vector m_vCursorWorldPos;
    Vector m_vViewCentre;
    // One per render-target set of the light preview, made in this viewport's context.
    MiniVector<qte_cross_context_fbo_s> m_Framebuffers;

    QTE_Viewport(const QTE_Viewport&) = delete;
    QTE_Viewport& operator=(const QTE_Viewport&) = delete;

    // Zoom 0.25 with the pan at (-4 w, 4 h) of the panel's size w x h; 3D with a turning camera at
    // (100, 100, 100) looking along (45, 0, 0); wireframe. With the light preview on, the panel's
    // context gets the framebuffer objects when the panel can have one already.
    explicit QTE_Viewport(TGLPanel* panel = nullptr, TQteDocumentWindow* window = nullptr);
    // Deletes the framebuffer objects in the panel's context, which the panel still holds.
    virtual ~QTE_Viewport();

    // Draws one frame into the panel, unless the window has no game or is not the active child.
    void Redraw();
    // Draws the frame again for a panel that was uncovered, whatever window is active: the pixels the
    // cover left would stay otherwise. An inactive window's document is the render plug-in's game for
    // that frame only.
    void RedrawExposed();
    // The frame of the current viewport, with its context current and in pixel space.
    void PaintCallback();
    // The 2D or 3D projection with pan, mouse look and the frame's per-set-up effects; twice per frame.
    void SetupProjection();
    // The captured cursor's motion goes to the active tool, else turns or flies the 3D camera.
    void ApplyMouseLook();
    // A movement command (1000..1004, 1011..1014) pressed or released; id -1 released stops motion.
    void HandleMoveKey(int commandId, bool pressed);
    // Frame time = stopwatch seconds since the last call.
    void UpdateFrameTime();
    // Frame time = 0, counted anew from now: the time since the last frame was no frame's.
    void RestartFrameTime();
    // Clamped to MIN_ZOOM..MAX_ZOOM, keeping the view point under the cursor in place.
    void SetZoom(float zoom);
    // The context's size and the frustum follow the panel's new size; nothing without a context.
    void Resize(int width, int height);
    // View coordinates to panel pixels, in place; inverts ScreenToWorld in a 2D view.
    void WorldToScreen(Vector& point) const override;
    // The cursor in panel client pixels.
    void CursorClientPos(float& x, float& y) const;
    // The cursor's view point in world axes, depth 0.
    void GetCursorWorldPos(Vector& out) const override;
    // The cursor's view point (x, y) with the depth the other views give, in view coordinates.
    void GetCursorWorldPosWithDepth(Vector& out) const;
    // Remembers the cursor in the window and puts it on the panel's centre.
    void CaptureCursor();
    void CaptureMouse() override;
    // The cursor's offset from the panel's centre times the mouse sensitivity; the cursor goes back
    // to the centre.
    void ReadMouseDelta(Vector& out);
    // Multiplies in the rotation from world axes to this view mode's view coordinates.
    static void BuildAxisMatrix(Matrix4& matrix, int viewMode);
    // The window's two scroll bars of this viewport (horizontal, vertical); null without them.
    void GetScrollBars(QScrollBar*& horizontal, QScrollBar*& vertical) const;
    // 1..4 by the viewport's place in its window; 0 outside one.
    int Number() const;

    void DrawGrid();
    void DrawAxes() const;
    void DrawRulers() const;

    // Makes a framebuffer object for each of the light preview's render-target sets that has none here
    // yet; the viewport's context must be current.
    void CreateFBOs();
    // Deletes the framebuffer objects; the viewport's context must be current.
    void DeleteFBOs();
    // The view vectors of the frame: the camera's in 3D, the pan and the view's axes in 2D.
    void UpdateViewVectors();
    // Sets the view mode (0..3), the world axes it shows and the caption and releases the cursor; any
    // other mode is refused with a logged line.
    void SetViewMode(int mode);
    // Caption = the view mode's name, then the render type's suffix (none for a type out of range).
    void UpdateCaption();
    // In a 2D view replaces x and y by the coordinates along the view's horizontal and vertical
    // world axes; z is left as it is. A 3D view leaves the point unchanged.
    void ScreenToWorld(Vector& point) const override;
    // Rounds each coordinate to the window's grid step, unless Alt is held or snapping is off.
    void SnapToGrid(Vector& point) const;
    void SnapToGrid(Vector& point, int step) const override;
    // The coordinate along this view's depth axis that another of the window's views shows: the
    // centre of the first viewport (in window order; a 3D viewport counts as an XY view) whose
    // horizontal, else vertical, axis is that axis; 0 when none is.
    float GetDepthFromOtherViews() const override;
    // The centre of the pane in coordinates along its horizontal and vertical axes.
    float ViewCentreX() const;
    float ViewCentreY() const;
    Vector WorldPointAt(float clientX, float clientY) const override;
    // The panel's cursor takes the shape (CURSOR_*).
    void SetCursorShape(int shape) override;
    // Through the in-house GUI's overlay printer.
    void PrintOverlay(int x, int y, const char* text) const override;
    // The window point (y down from the pane's top, z the depth from 0 to 1) in world coordinates
    // through the current GL model-view, projection and viewport; false when they cannot be inverted.
    bool UnProject(const Vector& windowPoint, Vector& out) const override;

    bool Is2DView() const override { return m_iViewMode != VIEW_3D; }
    int HorizontalAxis() const override { return m_iAxisX; }
    int VerticalAxis() const override { return m_iAxisY; }
    // The panel's size; the fields where there is no panel.
    int ClientWidth() const override;
    int ClientHeight() const override;
    QTE_Frustum& ViewFrustum() override { return m_Camera.m_Frustum; }
    int RenderType() const override { return m_iRenderType; }
    Vector CameraPosition() const override { return m_Camera.m_vPosition; }
    float Zoom() const override { return m_fZoom; }

    // The box comes into the view: a 2D view centres on it, zooming out when it does not fit; the 3D
    // camera keeps its direction and stands back from the box's centre until the box fits.
    void ShowBox(const Vector& mins, const Vector& maxs);
    // Some of the box, or its centre, lies inside the 3D camera's field of view, or the camera inside it.
    bool CameraSees(const Vector& mins, const Vector& maxs);
    void StoreView(ExchangeViewCamera& camera, int32_t& viewMode, int32_t& renderType) const override;
    void RestoreView(const ExchangeViewCamera& camera, int32_t viewMode, int32_t renderType) override;

private:
    void DrawGridLines(int half, int step) const;
    // One frame into the panel of a window that has a game.
    void DrawFrame();
};

// The viewport whose frame is being drawn; null outside frames.
QTE_Viewport* QTE_GetCurrentViewport();
// The GL frame function of every viewport's panel: the current viewport's PaintCallback.
void QTE_PaintCurrentViewport();
// The GL clear colour of the current viewport's kind (the 2D or 3D background option).
void QTE_ApplyViewportClearColor();
// The inverse of the 2D background that the last 2D frame set; (0, 0, 0) at start.
Vector QTE_ContrastColor2D();
