#pragma once

#include "plugins/plugin_api/PictavoImage.h"

#include <cstdint>
#include <string>

struct DecodedPicture;

// Wrap and filter modes for every texture the library creates.
struct TextureParams
{
    int32_t wrapS;
    int32_t wrapT;
    int32_t minFilter;
    int32_t magFilter;
};

// A texture in the GL context current on this thread, with mipmap levels when the minification
// filter samples them. Null, with the reason in `error`, when the context cannot hold the picture.
PictavoImage* UploadPicture(const DecodedPicture& picture, const TextureParams& params, std::string& error);

// The record handed out for a picture that could not be loaded: a small checkerboard texture, so
// that callers that never test the result still draw something visible.
PictavoImage* MakePlaceholderImage(const TextureParams& params);

// Deletes the texture in the current context and the record.
void DeleteImage(PictavoImage* image);
