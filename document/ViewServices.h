#pragma once

#include "core/common/Vector.h"

class QTE_DocTexture;
class QTE_DocumentViewport;
class QTE_Entity;
struct Vector2D;

// What the map objects read of the views while they draw. The views fill it at start-up with
// QTE_SetViewServices; until then, and in tests, the base answers: no 2D view, no light preview, a
// white contrast colour.
class QTE_ViewServices
{
public:
    virtual ~QTE_ViewServices() = default;

    // The colour that contrasts with the 2D views' background (overlay texts, vertex points).
    virtual Vector ContrastColor2D() const;
    // The light and shadow preview can draw (framebuffers, buffers and shaders are there).
    virtual bool LightPreviewAvailable() const;
    // True when the viewport is a 2D view; then zoom is its pixels per world unit, and axisX and axisY
    // (0 x, 1 y, 2 z) are the world axes along the screen's horizontal and vertical.
    virtual bool Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX, int& axisY) const;
    // The GL clear colour of the viewport's kind (2D or 3D background option).
    virtual void ApplyViewportClearColor(const QTE_DocumentViewport* viewport) const;

    // The light preview's pass indicator (QTE_LSR_Pass): LIGHT_PASS_OUTSIDE outside its own passes.
    enum
    {
        LIGHT_PASS_SHADOW = 0,
        LIGHT_PASS_SCENE = 1,
        LIGHT_PASS_OUTSIDE = 2
    };
    virtual int LightPreviewPass() const;
    // Queues a light entity for the frame's shadow maps (QTE_LSR_AddLight).
    virtual void AddPreviewLight(QTE_Entity* light);
    // Appends one polygon to the shadow-pass geometry (QTE_LSR_AddGeometry).
    virtual void AddPreviewGeometry(QTE_DocTexture* texture, const Vector* vertices,
                                    const Vector2D* texCoords, int count);
    // The preview's passes of the frame (QTE_LSR_Render).
    virtual void RenderLightPreview();
};

// Null restores the base services.
void QTE_SetViewServices(QTE_ViewServices* services);
QTE_ViewServices* QTE_GetViewServices();
