// Half-Life WAD3 packs as the texture plug-in reads them: the directory, then every entry's image
// decoded from its lump. The host's image call is where decoding stops: the XRAW block it is handed is
// checked by the image library's own decoder instead of being uploaded.

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/ImageBlockCheck.h"
#include "plugins/Ruvick/Wad3Directory.h"
#include "plugins/Ruvick/Wad3Textures.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TempDir dir;
    dir.write("fuzz.wad", FuzzBytes(data, size));
    std::unique_ptr<Wad3Directory> pack(ReadWad3Directory(dir.file("fuzz.wad").c_str()));
    if (!pack)
        return 0;
    for (Wad3Lump& lump : pack->lumps)
    {
        qte_texture_s texture{};
        memcpy(texture.name, lump.name, sizeof(lump.name));
        texture.pluginData = &lump;
        Wad3TextureLoad(&texture, FuzzImageHost());
    }
    return 0;
}
