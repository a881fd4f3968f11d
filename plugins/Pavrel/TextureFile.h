#pragma once

#include <cstdint>
#include <memory>

struct PictavoImage;

// Images of the host's image library, made through pApi_LoadImage and given back through
// pApi_FreeImage. The library answers a picture it cannot read with its placeholder picture.

// An image from a memory block (a whole picture file or an XRAW block) of size bytes; null when the
// host has no image library.
PictavoImage* RE_LoadImage(const char* name, const void* data, int32_t size);

// The picture file read from disk (its '\' read as '/', a missing path matched again regardless of
// letter case) and handed to the image library; a file that does not open is asked of the host by
// name.
PictavoImage* LoadTextureFile(const char* file);

// Gives an image back to the host; null does nothing.
void RE_FreeImage(PictavoImage* image);

struct RE_ImageRelease
{
    void operator()(PictavoImage* image) const { RE_FreeImage(image); }
};

// An image the plug-in holds until it gives it back.
using RE_ImagePtr = std::unique_ptr<PictavoImage, RE_ImageRelease>;
