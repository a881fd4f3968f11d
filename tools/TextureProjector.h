#pragma once

#include "core/common/Vector.h"

#include <functional>

struct qte_texture_s;

// Projects a picture straight down onto a surface: the terrain tool's brush area, drawn over the edited
// face around the point under the cursor.
class QTE_TextureProjector
{
public:
    // Not owned; nothing is bound while null.
    qte_texture_s* m_pTexture = nullptr;
    // The picture's centre; its z, times 100, enters the projection's translation.
    Vector m_vPosition{0.0f, 0.0f, 100.0f};
    // Degrees about X (x) and Z (z) that turn the projection; never changed.
    Vector m_vTarget;
    // Draws the surface the picture goes onto.
    std::function<void()> m_DrawCallback;
    bool m_bEnabled = true;

    // The picture covers the square of side 32 × radius around the position, with texture coordinates
    // generated from the surface's own coordinates; only its opaque texels show.
    void Draw(int radius) const;
};
