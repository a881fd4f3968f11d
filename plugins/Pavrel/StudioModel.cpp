#include "plugins/Pavrel/StudioModel.h"

#include "plugins/Pavrel/ModelDrawing.h"

RE_StudioModel::RE_StudioModel(const char* path, const char* name) : RE_Model(path, name) {}

void RE_StudioModel::Draw(qte_entity_render_s* entity)
{
    DrawPlaceholder(entity);
}
