/*
 * Draws a picture file's image as one quad facing the camera, sized from the image times the
 * record's scale, with blending only for RGBA images.
 */
#include "plugins/Pavrel/ImageSpriteModel.h"

#include "engine/GLEntryPoints.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/SpriteQuad.h"
#include "plugins/plugin_api/EntityRenderRecord.h"
#include "plugins/plugin_api/PictavoImage.h"

RE_ImageSpriteModel::RE_ImageSpriteModel(const char* path, const char* name)
    : RE_Model(path, name), m_image(LoadTextureFile(Path()))
{
}

void RE_ImageSpriteModel::Draw(qte_entity_render_s* entity)
{
    const re_camera_s* camera = RE_FrameState().camera;
    // Draws nothing when there is no image, when the image has no GL texture, or when there is no
    // camera this frame.
    if (!m_image || m_image->texture == 0 || !camera)
        return;
    glBindTexture(GL_TEXTURE_2D, m_image->texture);
    if (m_image->internalFormat == GL_RGBA)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
        glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Depth writes are off only while the quad draws and are turned back on after it.
    glDepthMask(GL_FALSE);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawSpriteQuad(entity, *camera, float(m_image->textureWidth) * entity->scale,
                   float(m_image->textureHeight) * entity->scale);
    glDepthMask(GL_TRUE);
}
