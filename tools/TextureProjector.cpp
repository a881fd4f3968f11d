/*
 * Draws the projector's picture over a surface by having the callback draw that surface again with
 * texture coordinates generated from its object coordinates. The texture matrix maps positions
 * around m_vPosition into 0 to 1, blending with alpha testing shows only the texels above the cut,
 * and LEQUAL depth lets the second pass land on the surface already drawn. Matrices are popped and
 * the enabled state switched off afterwards.
 */
#include "tools/TextureProjector.h"

#include "core/TextureImageAccess.h"
#include "engine/GLEntryPoints.h"
#include "plugins/plugin_api/PictavoImage.h"

namespace
{
constexpr GLenum GEN_COORDS[4] = {GL_S, GL_T, GL_R, GL_Q};
constexpr GLenum GEN_ENABLES[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
// The picture spans 16 × radius units from the position each way.
constexpr float UNITS_PER_RADIUS = 16.0f;
// Texels more transparent than this are left out: the picture shows its rim.
constexpr float ALPHA_CUT = 0.5f;
constexpr int USER_CLIP_PLANES = 5;
} // namespace

void QTE_TextureProjector::Draw(int radius) const
{
    if (!m_bEnabled)
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < 4; ++i)
    {
        GLfloat plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Plane i selects coordinate i, so s, t, r and q start as the vertex's own x, y, z and w
        // before the texture matrix.
        plane[i] = 1.0f;
        glTexGeni(GEN_COORDS[i], GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGenfv(GEN_COORDS[i], GL_OBJECT_PLANE, plane);
        glEnable(GEN_ENABLES[i]);
    }
    const PictavoImage* image = m_pTexture ? QTE_TextureImage(m_pTexture) : nullptr;
    glBindTexture(GL_TEXTURE_2D, image ? image->texture : 0);

    const float scale = 1.0f / (UNITS_PER_RADIUS * static_cast<float>(radius));
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // Applied to a vertex in reverse order: radius 4 gives scale 1/64, so an offset of ±64 from
    // the position maps through 0.5 × ±1 + 0.5 to 0 or 1.
    glTranslatef(0.5f, 0.5f, 0.5f);
    glScalef(0.5f, 0.5f, 0.5f);
    glScalef(scale, scale, scale);
    glRotatef(-m_vTarget.x, 1.0f, 0.0f, 0.0f);
    glRotatef(m_vTarget.z, 0.0f, 0.0f, 1.0f);
    glTranslatef(-m_vPosition.x, -m_vPosition.y, -100.0f * m_vPosition.z);
    glMatrixMode(GL_MODELVIEW);

    // Clamping keeps the picture from repeating outside its square.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, ALPHA_CUT);
    // The surface was drawn already at the same depths: the picture goes over it.
    glDepthFunc(GL_LEQUAL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_DrawCallback)
        m_DrawCallback();
    // The depth test returns to LESS right after the callback, so later drawing cannot overwrite
    // equal depths.
    glDepthFunc(GL_LESS);

    for (GLenum enable : GEN_ENABLES)
        glDisable(enable);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    for (int i = 0; i < USER_CLIP_PLANES; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
}
