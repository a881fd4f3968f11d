#pragma once

#include "document/ViewServices.h"

// What the map objects read of the viewports: the 2D contrast colour, a view's 2D projection (which
// also chooses the clear colour) and the light preview of lighted views. The editor's shell derives
// from it.
class QTE_ViewportViewServices : public QTE_ViewServices
{
public:
    Vector ContrastColor2D() const override;
    bool LightPreviewAvailable() const override;
    bool Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX, int& axisY) const override;
    int LightPreviewPass() const override;
    void AddPreviewLight(QTE_Entity* light) override;
    void AddPreviewGeometry(QTE_DocTexture* texture, const Vector* vertices, const Vector2D* texCoords,
                            int count) override;
    void RenderLightPreview() override;
};
