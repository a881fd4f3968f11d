#pragma once

#include "plugins/Pavrel/Model.h"

// A Half-Life studio model, solid. Until its file is loaded it draws its placeholder and has the
// default sequence list.
class RE_StudioModel : public RE_Model
{
public:
    RE_StudioModel(const char* path, const char* name);

    int32_t GetKind() const override { return RE_MODEL_KIND_SOLID; }
    int32_t GetType() const override { return RE_MODEL_TYPE_STUDIO; }
    void Draw(qte_entity_render_s* entity) override;
};
