// Sprite files (SPR, version 2 and the older headers) as the render plug-in reads them: every frame
// decoded into an XRAW block, which the image host checks instead of uploading; then every frame a draw
// may pick is read.

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/RenderHost.h"
#include "plugins/Pavrel/HL1SpriteModel.h"
#include "plugins/plugin_api/PictavoImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool hosted = (FuzzUseRenderHost(), true);
    (void)hosted;
    const std::string path = FuzzGameFile("sprites/fuzz.spr", FuzzBytes(data, size));
    RE_HL1SpriteModel sprite(path.c_str(), "sprites/fuzz.spr");
    for (const RE_ImagePtr& frame : sprite.Frames())
    {
        if (frame)
            FuzzTouch(frame.get(), sizeof(PictavoImage));
    }
    return 0;
}
