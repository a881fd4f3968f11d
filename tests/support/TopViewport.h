#pragma once

#include "core/Frustum.h"
#include "core/FrustumViewport.h"
#include "document/DocumentViewport.h"

// A top (XY) view at one pixel per world unit: width by height pixels, its top left corner at the world
// point (left, top). Its frustum is bound and updated at construction; tests change the render type.
class TopViewport : public QTE_DocumentViewport, public QTE_FrustumViewport
{
public:
    TopViewport(int width, int height, float left, float top);

    QTE_Frustum& ViewFrustum() override { return frustum; }
    int RenderType() const override { return renderType; }
    bool Is2DView() const override { return true; }
    int HorizontalAxis() const override { return 0; }
    int VerticalAxis() const override { return 1; }
    int ClientWidth() const override { return m_iWidth; }
    int ClientHeight() const override { return m_iHeight; }
    void ScreenToWorld(Vector& point) const override;

    QTE_Frustum frustum;
    int renderType = RENDER_TEXTURED;

private:
    int m_iWidth;
    int m_iHeight;
    float m_fLeft;
    float m_fTop;
};
