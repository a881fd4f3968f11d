#pragma once

#include "plugins/plugin_api/PictavoImage.h"

#include <cstdint>

// The binding of the image library Pictavo.so, which turns pictures and XRAW blocks into GL textures
// in the context current on the calling thread.

// Makes the program folder the working folder, loads Pictavo.so from it and initialises it with the
// host's callbacks and the texture parameters. A missing library or entry ends the process.
void QTE_InitPictavo();
// Shuts the library down and unloads it.
void QTE_ShutdownPictavo();
// Fills the texture-parameter block from the texture filtering option.
void QTE_SetPictavoTextureParams();

// An image from the named file (data null) or from a block holding a whole picture file or an XRAW
// block. Never null: a picture that cannot be loaded gives the library's placeholder.
PictavoImage* QTE_LoadImage(const char* name, const void* data, int32_t size);
void QTE_FreeImage(PictavoImage* image);
// Two library entries forwarded to plug-ins unchanged.
int32_t QTE_PictavoEntry2(int32_t a, int32_t b, int32_t c);
int32_t QTE_PictavoEntry3(int32_t a);

// An image from pixels already in XRAW order (R, G, B (, A), the bottom row first), wrapped in an XRAW
// block of pixelBytes + 9 bytes.
PictavoImage* R_WrapRawImage(const uint8_t* pixels, int32_t pixelBytes, int32_t bitsPerPixel, int32_t width,
                             int32_t height);
