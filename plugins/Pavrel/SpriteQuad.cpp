/*
 * Draws a flat model as one textured GL quad centred on the entity's origin, lying in the plane of
 * the camera's right and up axes.
 */
#include "plugins/Pavrel/SpriteQuad.h"

#include "engine/GLEntryPoints.h"
#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/plugin_api/RenderRecords.h"

void DrawSpriteQuad(const qte_entity_render_s* entity, const re_camera_s& camera, float width, float height)
{
    const Vector o = RE_EntityOrigin(entity);
    // Half sizes: a width of 16 puts each side edge 8 units from the origin.
    const Vector r = camera.right * (width * 0.5f);
    const Vector u = camera.up * (height * 0.5f);
    const struct
    {
        float s, t;
        Vector at;
    } corners[4] = {
        {0.0f, 0.0f, o - r + u},
        {1.0f, 0.0f, o + r + u},
        {1.0f, -1.0f, o + r - u},
        {0.0f, -1.0f, o - r - u},
    };
    glBegin(GL_QUADS);
    for (const auto& corner : corners)
    {
        glTexCoord2f(corner.s, corner.t);
        glVertex3f(corner.at.x, corner.at.y, corner.at.z);
    }
    glEnd();
}
