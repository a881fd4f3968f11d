#pragma once

#include <cstdint>

struct PictavoImage;
struct PluginApi;

// The host's image call as the fuzz targets answer it: the block a reader hands over (an XRAW block or
// a picture file) must be one the image library decodes, and every pixel it promises must be there.
// Decoding stops there: nothing is uploaded, and the answer is an image record of no size.
PictavoImage* FuzzCheckImageBlock(const char* name, const void* data, int32_t size);

// A host table whose image calls are the check above; every other slot is empty.
PluginApi* FuzzImageHost();
