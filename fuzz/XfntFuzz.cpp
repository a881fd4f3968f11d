// The toolkit's XFNT font files as the toolkit reads them. The host hands the input as the file and
// takes the image block as the program's host would, through the image library's decoder, GL-free.

#include "brgui/BrGuiHost.h"
#include "brgui/UIXFont.h"
#include "fuzz/support/FuzzCheck.h"
#include "pictavo/PictureDecoder.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::string g_file;

char* LoadInput(const char*, int32_t* size)
{
    char* copy = static_cast<char*>(malloc(g_file.size() + 1));
    memcpy(copy, g_file.data(), g_file.size());
    *size = static_cast<int32_t>(g_file.size());
    return copy;
}

void FreeFile(void* buffer)
{
    free(buffer);
}

int32_t DecodeImage(const void* block, int32_t size)
{
    if (size < 0)
        FuzzFail("the font handed an image block of %d bytes", size);
    FuzzTouch(block, static_cast<size_t>(size));
    std::string error;
    std::optional<DecodedPicture> picture = DecodePicture(static_cast<const uint8_t*>(block), size, error);
    // The image library uploads every pixel the block's header promises.
    if (picture)
        FuzzTouch(picture->pixels,
                  size_t(picture->width) * size_t(picture->height) * size_t(picture->channels));
    return 1;
}

int32_t NoTexture(const char*)
{
    return 0;
}
void NoBind(int32_t) {}
void NoCursor(brgui_point_s* point)
{
    *point = {0, 0};
}
float NoTime()
{
    return 0.0f;
}
void NoScissor(int32_t, int32_t, int32_t, int32_t) {}
void NoReset() {}
void Quiet(const char*, ...) {}
void NoNotice(const char*, const void*) {}
char* NoFontFile(const char*, int32_t*)
{
    return nullptr;
}

const brgui_host_s g_host = {NoTexture, NoBind,   NoCursor,    NoTime, NoTime,   NoScissor, NoReset,
                             LoadInput, FreeFile, DecodeImage, Quiet,  NoNotice, NoFontFile};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool hosted = []
    {
        const brgui_hooks_s* hooks = nullptr;
        BrGuiSetHost(&hooks, &g_host);
        return true;
    }();
    (void)hosted;
    g_file = FuzzBytes(data, size);
    CUIXFont font("fuzz.xft");
    font.TextWidth("Quillon Tovrin \xD0\x96");
    font.TextWidthN("ab cd", 4);
    return 0;
}
