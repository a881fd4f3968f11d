// A texture plug-in without Plugin_GetTexCatList: it has textures to load but no categories to offer.
#include "plugins/plugin_api/PluginExports.h"

#include <cstdlib>

int32_t Plugin_Caps()
{
    return QTE_PLUGIN_CAP_TEXTURE_LOADER;
}

void Plugin_Init(PluginApi*) {}

uint32_t Plugin_UID()
{
    return 0x42415245;
}

// Never reached by the tests of its categories.
int32_t Plugin_LoadTextureImages(qte_texture_s*, PluginApi*)
{
    abort();
}
