#pragma once

#include "plugins/Pavrel/Model.h"

// A Half-Life sprite file, a flat model facing the camera. Until its frames are decoded it draws its
// placeholder.
class RE_HL1SpriteModel : public RE_Model
{
public:
    RE_HL1SpriteModel(const char* path, const char* name);

    int32_t GetKind() const override { return RE_MODEL_KIND_FLAT; }
    int32_t GetType() const override { return RE_MODEL_TYPE_SPRITE; }
    void Draw(qte_entity_render_s* entity) override;

private:
    int32_t m_width = 0;
};
