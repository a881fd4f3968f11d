/*
 * Loads and frees images through the host's image-library entry points, found through the map
 * plugin API; with no API or no entry the load answers null and the free does nothing.
 */
#include "plugins/Pavrel/TextureFile.h"

#include "core/GameFilePath.h"
#include "plugins/Pavrel/DiskFile.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"

#include <cstdlib>

PictavoImage* RE_LoadImage(const char* name, const void* data, int32_t size)
{
    PluginApi* api = MapPlugin_Api();
    return api && api->pApi_LoadImage ? api->pApi_LoadImage(name, data, size) : nullptr;
}

PictavoImage* LoadTextureFile(const char* file)
{
    int32_t size = 0;
    void* bytes = RE_ReadDiskFile(QTE_FindGameFilePath(file), &size);
    PictavoImage* image = RE_LoadImage(file, bytes, size);
    // The read buffer is freed once the library has made the image from it.
    free(bytes);
    return image;
}

void RE_FreeImage(PictavoImage* image)
{
    PluginApi* api = MapPlugin_Api();
    if (image && api && api->pApi_FreeImage)
        api->pApi_FreeImage(image);
}
