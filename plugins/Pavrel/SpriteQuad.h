#pragma once

struct qte_entity_render_s;
struct re_camera_s;

// The quad of a flat model: width by height around the record's origin, in the plane of the camera's
// up and right axes. The texture's top-left corner is (0, 0) and its bottom-right (1, -1): with the
// image library's repeating textures, whose first row is the picture's bottom one, the picture stands
// upright.
void DrawSpriteQuad(const qte_entity_render_s* entity, const re_camera_s& camera, float width, float height);
