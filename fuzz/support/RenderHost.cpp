/*
 * FuzzUseRenderHost hands the image-check table to the map plug-in and to the render host, and
 * sends lightmap page uploads to CheckPage.
 */
#include "fuzz/support/RenderHost.h"

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/ImageBlockCheck.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/LightDataLoader.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"
#include "tests/support/TempDir.h"

#include <cstdio>

namespace
{
void CheckPage(uint32_t, const uint8_t* pixels)
{
    // A page is PAGE_SIZE by PAGE_SIZE pixels of four bytes each.
    FuzzTouch(pixels, size_t(CLightDataLoader::PAGE_SIZE) * CLightDataLoader::PAGE_SIZE * 4);
}
} // namespace

void FuzzUseRenderHost()
{
    PluginApi* api = FuzzImageHost();
    MapPlugin_KeepApi(api);
    RE_KeepHost(&api->reHost);
    CLightDataLoader::SetPageUpload(CheckPage);
}

std::string FuzzGameFile(const std::string& name, const std::string& bytes)
{
    // One folder serves every call in the process, so a file written by one input stays until it
    // is overwritten or removed.
    static TempDir game;
    if (bytes.empty())
        remove(game.file(name).c_str());
    else
        game.write(name, bytes);
    return game.file(name);
}
