/*
 * FuzzImageHost builds, once, a zeroed PluginApi whose only filled slots are image load and free.
 * A reader handed this table sends each image block to FuzzCheckImageBlock, which decodes it and
 * reads every pixel. Every call returns the same zeroed record, and freeing it does nothing.
 */
#include "fuzz/support/ImageBlockCheck.h"

#include "fuzz/support/FuzzCheck.h"
#include "pictavo/PictureDecoder.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/PluginApi.h"

#include <optional>
#include <string>

namespace
{
// Shared by every answer and never freed; KeepImage leaves it untouched.
PictavoImage g_image{};

void KeepImage(PictavoImage*) {}
} // namespace

PictavoImage* FuzzCheckImageBlock(const char* name, const void* data, int32_t size)
{
    // A null block is answered without decoding.
    if (!data)
        return &g_image;
    std::string error;
    std::optional<DecodedPicture> picture = DecodePicture(static_cast<const uint8_t*>(data), size, error);
    if (!picture)
        FuzzFail("%s was handed as an image block the image library refuses: %s", name, error.c_str());
    // The product is taken in size_t, so a large width and height do not overflow int.
    FuzzTouch(picture->pixels, size_t(picture->width) * size_t(picture->height) * size_t(picture->channels));
    return &g_image;
}

PluginApi* FuzzImageHost()
{
    static PluginApi api = []
    {
        PluginApi table{};
        table.pApi_LoadImage = FuzzCheckImageBlock;
        table.pApi_FreeImage = KeepImage;
        return table;
    }();
    return &api;
}
