#pragma once

#include "document/ViewServices.h"

#include <vector>

class QTE_Document;
class QTE_Viewport;

// The views' answers that reach the light preview, installed for the object's lifetime, as the
// document's objects and the camera call them.
struct LightPreviewServices : QTE_ViewServices
{
    LightPreviewServices();
    ~LightPreviewServices() override;
    bool LightPreviewAvailable() const override;
    // Records each pass state read, once per run of the same state.
    int LightPreviewPass() const override;
    void AddPreviewLight(QTE_Entity* light) override;
    void AddPreviewGeometry(QTE_DocTexture* texture, const Vector* vertices, const Vector2D* texCoords,
                            int count) override;
    void RenderLightPreview() override;

    mutable std::vector<int> passes;
};

// One frame of the document in the 3D viewport, into the framebuffer bound now: cleared to black, the
// views' culling (front faces counter-clockwise, culled), the camera's set-up and the document's frame.
void DrawViewportFrame(QTE_Document* document, QTE_Viewport& viewport);
