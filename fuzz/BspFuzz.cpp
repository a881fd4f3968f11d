// Compiled maps (BSP version 30) as the render plug-in reads a world: every lump, the textures' names,
// the face extents, the lightmap atlas (its pages checked where they would be uploaded) and polygons.

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/RenderHost.h"
#include "plugins/Pavrel/HL1Bsp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool hosted = (FuzzUseRenderHost(), true);
    (void)hosted;
    const std::string path = FuzzGameFile("maps/fuzz.bsp", FuzzBytes(data, size));
    RE_HL1Bsp world(path.c_str(), "maps/fuzz.bsp");
    return 0;
}
