#pragma once

#include "core/FrustumViewport.h"
#include "core/common/Vector.h"
#include "document/DocumentViewport.h"
#include "document/DocumentViews.h"
#include "views/Camera.h"

class QTE_DocumentWindowLink;
struct qe_gl_context_descriptor_s;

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
    // The GL context the viewport draws in; not owned, null while it has none.
    qe_gl_context_descriptor_s* m_pGLContext = nullptr;
    // Its frustum is bound to this viewport and updated once per frame.
    QTE_Camera m_Camera;
    // The view mode's name and the render type's suffix.
    char m_szCaption[512] = {};
    // The document window that holds the viewport; null while none does. Not owned.
    QTE_DocumentWindowLink* m_pWindow = nullptr;
    QTE_Viewport(const QTE_Viewport&) = delete;
    QTE_Viewport& operator=(const QTE_Viewport&) = delete;

    QTE_Viewport();

    // The view vectors of the frame: the camera's in 3D, the pan and the view's axes in 2D.
    void UpdateViewVectors();
    // Sets the view mode, the world axes it shows and the caption.
    void SetViewMode(int mode);
    // Caption = the view mode's name, then the render type's suffix (none for a type out of range).
    void UpdateCaption();
    // In a 2D view replaces x and y by the coordinates along the view's horizontal and vertical
    // world axes; z is left as it is. A 3D view leaves the point unchanged.
    void ScreenToWorld(Vector& point) const override;
    // Rounds each coordinate to the window's grid step, unless Alt is held or snapping is off.
    void SnapToGrid(Vector& point) const;
    // The coordinate along this view's depth axis that another of the window's views shows: the
    // centre of the first viewport (in window order; a 3D viewport counts as an XY view) whose
    // horizontal, else vertical, axis is that axis; 0 when none is.
    float GetDepthFromOtherViews() const;
    // The centre of the pane in coordinates along its horizontal and vertical axes.
    float ViewCentreX() const;
    float ViewCentreY() const;
    Vector WorldPointAt(float clientX, float clientY) const override;
    // The window point (y down from the pane's top, z the depth from 0 to 1) in world coordinates
    // through the current GL model-view, projection and viewport; false when they cannot be inverted.
    bool UnProject(const Vector& windowPoint, Vector& out) const override;

    bool Is2DView() const override { return m_iViewMode != VIEW_3D; }
    int HorizontalAxis() const override { return m_iAxisX; }
    int VerticalAxis() const override { return m_iAxisY; }
    int ClientWidth() const override { return m_iClientWidth; }
    int ClientHeight() const override { return m_iClientHeight; }
    QTE_Frustum& ViewFrustum() override { return m_Camera.m_Frustum; }
    int RenderType() const override { return m_iRenderType; }
    Vector CameraPosition() const override { return m_Camera.m_vPosition; }
    float Zoom() const override { return m_fZoom; }

    void StoreView(ExchangeViewCamera& camera, int32_t& viewMode, int32_t& renderType) const override;
    void RestoreView(const ExchangeViewCamera& camera, int32_t viewMode, int32_t renderType) override;
};

// The value snapped to a multiple of step: fractions are dropped first and a value exactly halfway
// goes toward zero. A step below 1 only drops the fraction.
int QTE_SnapToGridStep(float value, int step);
