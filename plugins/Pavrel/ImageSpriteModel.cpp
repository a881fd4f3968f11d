#include "plugins/Pavrel/ImageSpriteModel.h"

#include "plugins/Pavrel/ModelDrawing.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"

RE_ImageSpriteModel::RE_ImageSpriteModel(const char* path, const char* name) : RE_Model(path, name) {}

RE_ImageSpriteModel::~RE_ImageSpriteModel()
{
    PluginApi* api = MapPlugin_Api();
    if (m_image && api && api->pApi_FreeImage)
        api->pApi_FreeImage(m_image);
}

void RE_ImageSpriteModel::Draw(qte_entity_render_s* entity)
{
    if (!m_image)
        DrawPlaceholder(entity);
}
