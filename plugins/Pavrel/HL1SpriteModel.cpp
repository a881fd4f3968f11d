#include "plugins/Pavrel/HL1SpriteModel.h"

#include "plugins/Pavrel/ModelDrawing.h"

RE_HL1SpriteModel::RE_HL1SpriteModel(const char* path, const char* name) : RE_Model(path, name) {}

void RE_HL1SpriteModel::Draw(qte_entity_render_s* entity)
{
    if (m_width == 0)
        DrawPlaceholder(entity);
}
