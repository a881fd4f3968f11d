#pragma once

#include "plugins/plugin_api/PictavoImage.h"

#include <cstdint>

// The contract between the editor and the image library Pictavo.so.

// The host's callbacks, handed to Img_Initialize; the table lives as long as the library is loaded.
struct PictavoHost
{
    void (*print)(const char* format, ...);
    void (*fatalError)(const char* format, ...);
    // The whole file and its size, or null; the buffer goes back through freeFile.
    char* (*loadFile)(const char* name, int32_t* size);
    void (*freeFile)(void* buffer);
    bool (*fileExists)(const char* name);
};

// The library's function table, filled by Img_Initialize; slots in this order.
struct PictavoApi
{
    void (*reserved0)();
    // A GL texture in the context current on the calling thread, from the named file (read through
    // the host's callbacks) when data is null, else from the block: a whole picture file (PNG, TGA,
    // BMP, JPEG) or an XRAW block. Never null: a picture that cannot be loaded gives a placeholder.
    PictavoImage* (*loadImage)(const char* name, const void* data, int32_t size);
    // Two entries the host only forwards to plug-ins.
    int32_t (*entry2)(int32_t a, int32_t b, int32_t c);
    int32_t (*entry3)(int32_t a);
    void (*reserved4)();
    void (*reserved5)();
    // Deletes the texture (in the current context) and the record.
    void (*freeImage)(PictavoImage* image);
    // wrap S, wrap T, minification filter, magnification filter, for every later load.
    void (*setTextureParams)(const int32_t* params);
};

constexpr int32_t PICTAVO_INTERFACE_VERSION = 1;

// The exports, looked up by name.
using Img_InitializeFn = int32_t (*)(const PictavoHost* host, PictavoApi** api, int32_t version);
using Img_ShutdownFn = void (*)();
