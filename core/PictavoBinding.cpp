/*
 * Loads the image library at run time, takes its function table from Img_Initialize and forwards
 * image loading and two more entries through that table. QTE_InitPictavo must run before any
 * forwarding call, because Api() asserts that the table is set. QTE_ShutdownPictavo clears the
 * table before unloading, so a later forwarding call fails the assertion. The texture parameters
 * are filled from the filtering option before initialising, so the library receives them at
 * start-up. R_WrapRawImage builds an XRAW block in memory and loads it like any other picture
 * data.
 */
#include "core/PictavoBinding.h"

#include "core/AppFiles.h"
#include "core/Assert.h"
#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/FileSystem.h"
#include "core/common/ByteWriter.h"
#include "pictavo/PictavoApi.h"
#include "plugins/plugin_api/XrawBlock.h"

#include <algorithm>
#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
constexpr int32_t GL_NEAREST_VALUE = 9728;
constexpr int32_t GL_LINEAR_VALUE = 9729;
constexpr int32_t GL_LINEAR_MIPMAP_LINEAR_VALUE = 9987;
constexpr int32_t GL_REPEAT_VALUE = 10497;

// The host callbacks handed to the library; a static table, so it stays valid as long as the
// process runs.
const PictavoHost g_PictavoHost = {QTE_Printf, QTE_FatalError, QTE_FS_LoadFile, QTE_FS_FreeFile,
                                   QTE_FS_FileExists};

void* g_PictavoLibrary = nullptr;
PictavoApi* g_PictavoApi = nullptr;
// wrap S, wrap T, minification, magnification
int32_t g_PictavoTextureParams[4] = {};

// Every forwarding call goes through here, so a call made before QTE_InitPictavo or after
// QTE_ShutdownPictavo fails the assertion.
PictavoApi& Api()
{
    QTE_ASSERT(g_PictavoApi);
    return *g_PictavoApi;
}
} // namespace

// Wrap is always repeat. With filtering on, minification is mipmapped linear and magnification
// linear; with it off, both are nearest.
void QTE_SetPictavoTextureParams()
{
    const bool filtering = EditorOptions.m_bTextureFiltering;
    g_PictavoTextureParams[0] = GL_REPEAT_VALUE;
    g_PictavoTextureParams[1] = GL_REPEAT_VALUE;
    g_PictavoTextureParams[2] = filtering ? GL_LINEAR_MIPMAP_LINEAR_VALUE : GL_NEAREST_VALUE;
    g_PictavoTextureParams[3] = filtering ? GL_LINEAR_VALUE : GL_NEAREST_VALUE;
}

void QTE_InitPictavo()
{
    // Every later relative path of the process is taken from the program folder.
    if (chdir(QTE_GetAppDirectory().c_str()) != 0)
        QTE_Printf("QTE_InitPictavo(): не удалось перейти в каталог программы %s\n",
                   QTE_GetAppDirectory().c_str());

    // RTLD_NOW resolves every symbol of the library at load, so an unresolved one fails here
    // instead of at a first call; RTLD_LOCAL keeps its symbols out of the global lookup.
    g_PictavoLibrary = dlopen(QTE_AppFilePath("Pictavo.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_PictavoLibrary)
    {
        QTE_Printf("%s\n", dlerror());
        QTE_FatalError("Ошибка загрузки Pictavo.dll");
    }
    auto initialize = reinterpret_cast<Img_InitializeFn>(dlsym(g_PictavoLibrary, "Img_Initialize"));
    if (!initialize)
        QTE_FatalError("Точка входа в Img_Initialize не найдена в Pictavo.dll\n У вас галимый Pictavo.dll");

    // Filled before initialising so that setTextureParams below passes the current option values.
    QTE_SetPictavoTextureParams();
    // Passes the interface version the binding was built with; the table pointer is written back
    // through the second argument.
    initialize(&g_PictavoHost, &g_PictavoApi, PICTAVO_INTERFACE_VERSION);
    // Every later call goes through the table: a library that gave none cannot be used.
    if (!g_PictavoApi)
        QTE_FatalError("Ошибка загрузки Pictavo.dll");
    g_PictavoApi->setTextureParams(g_PictavoTextureParams);
}

void QTE_ShutdownPictavo()
{
    if (!g_PictavoLibrary)
        return;
    // Cleared first, so nothing can reach the library's table while it shuts down or after it is
    // unloaded.
    g_PictavoApi = nullptr;
    // Img_Shutdown is optional: without it only a note is logged and the library is still
    // unloaded.
    if (auto shutdown = reinterpret_cast<Img_ShutdownFn>(dlsym(g_PictavoLibrary, "Img_Shutdown")))
        shutdown();
    else
        QTE_Printf("На заметку: в Pictavo.dll отсутсвует процедура Img_Shutdown\n");
    dlclose(g_PictavoLibrary);
    // Reset so that a second shutdown returns at the early test above.
    g_PictavoLibrary = nullptr;
}

PictavoImage* QTE_LoadImage(const char* name, const void* data, int32_t size)
{
    return Api().loadImage(name, data, size);
}

void QTE_FreeImage(PictavoImage* image)
{
    Api().freeImage(image);
}

int32_t QTE_PictavoEntry2(int32_t a, int32_t b, int32_t c)
{
    return Api().entry2(a, b, c);
}

int32_t QTE_PictavoEntry3(int32_t a)
{
    return Api().entry3(a);
}

// The block holds the magic, the width and height as 16 bits, the bits per pixel as 8 bits, then
// the pixels. pixelBytes is clamped: a negative count copies no pixels (-5 gives 0), and a huge
// one is cut so header plus pixels still fit an int32_t.
PictavoImage* R_WrapRawImage(const uint8_t* pixels, int32_t pixelBytes, int32_t bitsPerPixel, int32_t width,
                             int32_t height)
{
    // The block length is a 32-bit size; the library refuses a block whose header and length disagree.
    const size_t pixelCount =
        size_t(std::clamp<int64_t>(pixelBytes, 0, INT32_MAX - int64_t(XRAW_HEADER_SIZE)));
    ByteWriter block;
    block.writeBytes(XRAW_MAGIC, sizeof(XRAW_MAGIC));
    block.write(uint16_t(width));
    block.write(uint16_t(height));
    block.write(uint8_t(bitsPerPixel));
    block.writeBytes(pixels, pixelCount);
    // The name is empty because the data, not a file, supplies the image.
    return QTE_LoadImage("", block.bytes().data(), int32_t(block.bytes().size()));
}
