#pragma once

#include "plugins/Pavrel/Model.h"
#include "plugins/Pavrel/TextureFile.h"

// A picture file (png, jpg, tga) drawn as one quad facing the camera, its image's size times the
// record's scale, blended when the picture has alpha. The image comes from the host's image library,
// which answers a picture it cannot read with its placeholder picture; the image goes back with the
// model.
class RE_ImageSpriteModel : public RE_Model
{
public:
    RE_ImageSpriteModel(const char* path, const char* name);

    int32_t GetKind() const override { return RE_MODEL_KIND_FLAT; }
    int32_t GetType() const override { return RE_MODEL_TYPE_IMAGE_SPRITE; }
    void Draw(qte_entity_render_s* entity) override;

    const PictavoImage* Image() const { return m_image.get(); }

private:
    RE_ImagePtr m_image;
};
