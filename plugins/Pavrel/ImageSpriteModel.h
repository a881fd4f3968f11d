#pragma once

#include "plugins/Pavrel/Model.h"

struct PictavoImage;

// A picture file (png, jpg, tga) drawn as one quad facing the camera, through the host's image
// library. Without its image it draws its placeholder.
class RE_ImageSpriteModel : public RE_Model
{
public:
    RE_ImageSpriteModel(const char* path, const char* name);
    // Gives the image back to the host.
    ~RE_ImageSpriteModel() override;

    int32_t GetKind() const override { return RE_MODEL_KIND_FLAT; }
    int32_t GetType() const override { return RE_MODEL_TYPE_IMAGE_SPRITE; }
    void Draw(qte_entity_render_s* entity) override;

private:
    PictavoImage* m_image = nullptr;
};
