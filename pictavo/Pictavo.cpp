/*
 * Serves the image library's plug-in interface. Img_Initialize checks the version, keeps the
 * host's callback table and hands out one static function table. Each load reads the named file
 * through the host, or takes the given block, then decodes it and uploads it with the current
 * texture parameters. On failure it reports the reason through the host's print and returns a
 * placeholder texture. The texture parameters are shared between threads under a lock, and g_host
 * is valid only between Img_Initialize and Img_Shutdown.
 */
#include "pictavo/PictavoApi.h"
#include "pictavo/PictureDecoder.h"
#include "pictavo/TextureUpload.h"

#include <GL/gl.h>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace
{
// Null before Img_Initialize and after Img_Shutdown; while it is null, reports are dropped and
// named files are never found.
const PictavoHost* g_host = nullptr;

// Set by the host once at start-up, read by every load on any thread.
std::mutex g_paramsLock;
// The defaults until the host calls SetTextureParams: repeated wrapping and nearest filtering,
// with no mipmaps.
TextureParams g_params = {GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST};

// Copies the set under the lock, so a load works with one consistent set even if the host changes
// it meanwhile.
TextureParams CurrentParams()
{
    std::lock_guard lock(g_paramsLock);
    return g_params;
}

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Texts longer than 1023 characters are cut. The text is passed on through "%s", so percent signs
// in names or error text never reach the host as format directives.
void Report(const char* format, ...)
{
    if (!g_host || !g_host->print)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    g_host->print("%s", text);
}

// The parameters are read once, so the placeholder on the failure path matches what the upload
// would have used. A decode or an upload failure both end here, and `error` names the step that
// failed.
PictavoImage* LoadFromBlock(const char* name, const uint8_t* data, int32_t size)
{
    const TextureParams params = CurrentParams();
    std::string error;
    if (std::optional<DecodedPicture> picture = DecodePicture(data, size, error))
    {
        if (PictavoImage* image = UploadPicture(*picture, params, error))
            return image;
    }
    Report("Pictavo: %s: %s\n", name, error.c_str());
    return MakePlaceholderImage(params);
}

PictavoImage* LoadImage(const char* name, const void* data, int32_t size)
{
    if (!name)
        name = "";
    if (data)
        return LoadFromBlock(name, static_cast<const uint8_t*>(data), size);

    int32_t fileSize = 0;
    char* file = g_host && g_host->loadFile ? g_host->loadFile(name, &fileSize) : nullptr;
    // A file of zero bytes counts as missing, but its buffer is still handed back to the host.
    if (!file || fileSize <= 0)
    {
        if (file)
            g_host->freeFile(file);
        Report("Pictavo: file %s not found\n", name);
        return MakePlaceholderImage(CurrentParams());
    }
    // The buffer is freed only after the upload, because an XRAW picture's pixels point into it.
    PictavoImage* image = LoadFromBlock(name, reinterpret_cast<const uint8_t*>(file), fileSize);
    g_host->freeFile(file);
    return image;
}

// Entries kept for plug-ins that call them; they change nothing and answer 0.
int32_t Entry2(int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t Entry3(int32_t)
{
    return 0;
}

void SetTextureParams(const int32_t* params)
{
    if (!params)
        return;
    std::lock_guard lock(g_paramsLock);
    // Precondition: at least four values, in the order wrap S, wrap T, minification filter,
    // magnification filter.
    g_params = {params[0], params[1], params[2], params[3]};
}

// The slot order must match PictavoApi; the three reserved slots stay null.
PictavoApi g_api = {
    nullptr, LoadImage, Entry2, Entry3, nullptr, nullptr, DeleteImage, SetTextureParams,
};
} // namespace

extern "C" __attribute__((visibility("default"))) int32_t Img_Initialize(const PictavoHost* host,
                                                                         PictavoApi** api, int32_t version)
{
    // On any mismatch, 0 is returned and neither *api nor g_host is touched.
    if (!host || !api || version != PICTAVO_INTERFACE_VERSION)
        return 0;
    g_host = host;
    *api = &g_api;
    return 1;
}

extern "C" __attribute__((visibility("default"))) void Img_Shutdown()
{
    g_host = nullptr;
}
