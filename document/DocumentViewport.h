#pragma once

class QTE_Frustum;

// What the document reads of the viewport it draws or picks in. The views' viewport implements it, so
// the document needs nothing from the views layer.
class QTE_DocumentViewport
{
public:
    // Render types of a viewport.
    enum
    {
        RENDER_TEXTURED = 1,
        RENDER_FLAT = 2,
        RENDER_LIGHTED = 3,
        RENDER_LIGHTMAP_SCALE = 4,
        RENDER_WIREFRAME = 5,
        RENDER_EFFECTS = 6,
        RENDER_COLLISION = 7
    };

    // The view volume of the viewport's camera, updated once per frame.
    virtual QTE_Frustum& ViewFrustum() = 0;
    // One of the RENDER_* types.
    virtual int RenderType() const = 0;

protected:
    ~QTE_DocumentViewport() = default;
};
