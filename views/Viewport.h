#pragma once

#include "core/Frustum.h"
#include "core/FrustumViewport.h"
#include "core/common/Vector.h"
#include "document/DocumentViewport.h"

// One GL pane of a document window.
class QTE_Viewport : public QTE_FrustumViewport, public QTE_DocumentViewport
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
    int m_iRenderType = RENDER_TEXTURED;
    // Bound to this viewport; updated once per frame.
    QTE_Frustum m_Frustum;

    QTE_Viewport() { m_Frustum.Bind(this, nullptr); }
    QTE_Viewport(const QTE_Viewport&) = delete;
    QTE_Viewport& operator=(const QTE_Viewport&) = delete;

    // Sets the view mode and the world axes it shows.
    void SetViewMode(int mode);
    // In a 2D view replaces x and y by the coordinates along the view's horizontal and vertical
    // world axes; z is left as it is. A 3D view leaves the point unchanged.
    void ScreenToWorld(Vector& point) const override;

    bool Is2DView() const override { return m_iViewMode != VIEW_3D; }
    int HorizontalAxis() const override { return m_iAxisX; }
    int VerticalAxis() const override { return m_iAxisY; }
    int ClientWidth() const override { return m_iClientWidth; }
    int ClientHeight() const override { return m_iClientHeight; }
    QTE_Frustum& ViewFrustum() override { return m_Frustum; }
    int RenderType() const override { return m_iRenderType; }
};
