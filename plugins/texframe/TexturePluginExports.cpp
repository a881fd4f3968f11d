// The exports every texture plug-in has alike, answered from the plug-in's identity record.

#include "plugins/texframe/TexturePluginExports.h"

#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/PluginExports.h"

extern "C"
{
    int32_t Plugin_Caps()
    {
        return QTE_PLUGIN_CAP_TEXTURE_LOADER;
    }

    // Changes to the folder lists take effect here only: the categories are built once.
    void Plugin_Init(PluginApi* api)
    {
        // Called before the categories are built, ahead of any other use of the API in this call.
        MapPlugin_KeepApi(api);
        // The config is read, used and freed within this call, so buildCategories must not keep
        // any reference into it.
        qte_plugin_cfg_s* config = api->pApi_ReadConfig(TEXTURE_PLUGIN_IDENTITY.settings.configFile);
        TEXTURE_PLUGIN_IDENTITY.buildCategories(*config);
        api->pApi_FreeConfig(config);
    }

    uint32_t Plugin_UID()
    {
        return TEXTURE_PLUGIN_IDENTITY.uid;
    }

    int32_t Plugin_Description(char* text)
    {
        return MapPlugin_CopyText(text, TEXTURE_PLUGIN_IDENTITY.description);
    }

    qte_textures_category_s** Plugin_GetTexCatList(int32_t* count)
    {
        return TexturePlugin_GetTexCatList(count);
    }

    int32_t Plugin_LoadTextureImages(qte_texture_s* texture, PluginApi* api)
    {
        TEXTURE_PLUGIN_IDENTITY.loadImage(texture, api);
        // Always 0: whether a picture was loaded shows only in the texture's image field.
        return 0;
    }

    void Plugin_Config(PluginApi* api)
    {
        TexturePlugin_Config(api, TEXTURE_PLUGIN_IDENTITY.settings);
    }

    void Plugin_Shutdown()
    {
        // The callback may be null; the frame calls it for each category before freeing that
        // category's textures and the category itself.
        TexturePlugin_Shutdown(TEXTURE_PLUGIN_IDENTITY.freeCategoryData);
    }
}
