/*
 * Makes the service texture category with its built-in textures, the missing-picture texture, two
 * named textures and the loading animation, and frees them again. DevTex_Init queues the built-ins
 * on the async texture loader, then loads the missing-picture texture at once under the GL context
 * lock, then queues the named textures and loads the animation frames. DevTex_Shutdown frees the
 * images and records in the same groups and clears the globals.
 */
#include "core/DevTextures.h"

#include "core/AsyncTexLoader.h"
#include "core/GLContextLock.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "core/common/BoundedCopy.h"
#include "core/common/PathFunctions.h"
#include "engine/GLEntryPoints.h"

#include <cstdio>

qte_textures_category_s* g_DevTexCategory = nullptr;
qte_texture_s* g_EmoTexture = nullptr;
qte_texture_s* g_TerrainToolAreaTexture = nullptr;
qte_texture_s* g_GenericCircleTexture = nullptr;
PictavoImage** g_LoadingFrames = nullptr;

namespace
{
constexpr const char* BUILTIN_PREFIX = "textures/dev/";
// Every path starts with BUILTIN_PREFIX, so stripping it turns "textures/dev/clip.png" into
// "clip.png" before the base name is taken.
constexpr const char* BUILTIN_FILES[] = {
    "textures/dev/aaatrigger.png",  "textures/dev/aadeath.png", "textures/dev/aahurt.png",
    "textures/dev/aamultiple.png",  "textures/dev/aasound.png", "textures/dev/aaspecial.png",
    "textures/dev/aause.png",       "textures/dev/black.png",   "textures/dev/blue.png",
    "textures/dev/clip.png",        "textures/dev/green.png",   "textures/dev/hint.png",
    "textures/dev/monsterclip.png", "textures/dev/nodraw.png",  "textures/dev/null.png",
    "textures/dev/origin.png",      "textures/dev/red.png",     "textures/dev/save.png",
    "textures/dev/skip.png",        "textures/dev/sky.png",     "textures/dev/white.png",
    "textures/dev/yellow.png",      "textures/dev/_dev_1.png",  "textures/dev/_dev_2.png",
    "textures/dev/_dev_3.png",      "textures/dev/{blue.png",
};
constexpr int LOADING_FRAME_COUNT = 16;

// DevTex_BindLoadingFrame adds one before use and goes back to 1 after 15, so the positions run 1,
// 2, ... 15, 1, ...
int32_t g_loadingPosition = 0;

qte_texture_s* NewOwnPathTexture(const char* path)
{
    // Zero-initialized; the record holds its own copy of the path.
    auto* texture = new qte_texture_s{};
    texture->flags = QTE_TEXTURE_FLAG_OWN_PATH;
    QTE_BoundedCopy(texture->path, sizeof(texture->path), path);
    return texture;
}

void FreeLoadedImage(qte_texture_s* texture)
{
    // Frees the image only when the record has one.
    if (PictavoImage* image = QTE_TextureImage(texture))
        QTE_FreeImage(image);
}
} // namespace

void DevTex_Init()
{
    g_DevTexCategory = new qte_textures_category_s{};
    QTE_BoundedCopy(g_DevTexCategory->name, sizeof(g_DevTexCategory->name), "<Cлужебные>");
    DevTex_AddBuiltins();
    g_EmoTexture = DevTex_MakeMissingTexture();
    g_TerrainToolAreaTexture = DevTex_MakeNamedTexture("textures/zone.png", "TerrainToolArea");
    g_GenericCircleTexture = DevTex_MakeNamedTexture("textures/circle.png", "GenericCircle");
    DevTex_LoadAnimation();
}

void DevTex_AddBuiltins()
{
    for (const char* path : BUILTIN_FILES)
        DevTex_AddTexture(path);
}

void DevTex_AddTexture(const char* path)
{
    // The count is raised once per texture, so it matches the vector's size.
    ++g_DevTexCategory->textureCount;
    qte_texture_s* texture = NewOwnPathTexture(path);
    texture->category = g_DevTexCategory;
    // Sized like the path, since it receives the path with the prefix removed.
    char relative[sizeof(texture->path)];
    qe_path_strip_prefix(BUILTIN_PREFIX, texture->path, relative);
    qe_path_file_base_name(relative, texture->name);
    // Named before it is queued: from then on the loader may be reading the record.
    AsyncTexLoader_Enqueue(texture, nullptr);
    g_DevTexCategory->textures.push_back(texture);
}

qte_texture_s* DevTex_MakeNamedTexture(const char* path, const char* name)
{
    qte_texture_s* texture = NewOwnPathTexture(path);
    QTE_BoundedCopy(texture->name, sizeof(texture->name), name);
    AsyncTexLoader_Enqueue(texture, nullptr);
    return texture;
}

qte_texture_s* DevTex_MakeMissingTexture()
{
    qte_texture_s* texture = NewOwnPathTexture("textures/dev/emo_checkers.png");
    QTE_BoundedCopy(texture->name, sizeof(texture->name), "EMO");
    // Loaded here rather than queued: the loader itself falls back to this picture, so it must be settled
    // before any load can fail.
    GLContextLock();
    // Claim, load and publish all happen while the GL context lock is held.
    QTE_ClaimTexture(texture);
    QTE_PublishTextureImage(texture, QTE_LoadImage(texture->path, nullptr, 0));
    GLContextUnlock();
    return texture;
}

void DevTex_LoadAnimation()
{
    GLContextLock();
    g_LoadingFrames = new PictavoImage*[LOADING_FRAME_COUNT];
    for (int i = 0; i < LOADING_FRAME_COUNT; ++i)
    {
        char name[64];
        // "textures/anim_loading/01.png" up to "16.png".
        snprintf(name, sizeof(name), "textures/anim_loading/%02d.png", i + 1);
        g_LoadingFrames[i] = QTE_LoadImage(name, nullptr, 0);
    }
    g_loadingPosition = 0;
    GLContextUnlock();
}

qte_textures_category_s* DevTex_Category()
{
    return g_DevTexCategory;
}

void DevTex_BindLoadingFrame()
{
    // Binds nothing before DevTex_LoadAnimation or after DevTex_FreeAnimation.
    if (!g_LoadingFrames)
        return;
    if (++g_loadingPosition > LOADING_FRAME_COUNT - 1)
        g_loadingPosition = 1;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_LoadingFrames[g_loadingPosition]->texture);
}

PictavoImage* DevTex_MissingTextureImage()
{
    return g_EmoTexture ? QTE_TextureImage(g_EmoTexture) : nullptr;
}

void DevTex_Shutdown()
{
    if (g_DevTexCategory)
    {
        for (qte_texture_s* texture : g_DevTexCategory->textures)
        {
            // Only category textures in the loaded state have their image freed; every record is
            // deleted.
            if (QTE_TextureLoadState(texture) == QTE_TEXTURE_LOADED)
                FreeLoadedImage(texture);
            delete texture;
        }
        // The count is reset before the category is deleted.
        g_DevTexCategory->textureCount = 0;
        delete g_DevTexCategory;
        g_DevTexCategory = nullptr;
    }
    DevTex_FreeNamedTexture(g_EmoTexture);
    DevTex_FreeNamedTexture(g_TerrainToolAreaTexture);
    DevTex_FreeNamedTexture(g_GenericCircleTexture);
    // Clearing the globals makes DevTex_MissingTextureImage return null after shutdown.
    g_EmoTexture = g_TerrainToolAreaTexture = g_GenericCircleTexture = nullptr;
    DevTex_FreeAnimation();
}

void DevTex_FreeNamedTexture(qte_texture_s* texture)
{
    if (!texture)
        return;
    // Named textures are freed without a load-state check; FreeLoadedImage skips a record that has
    // no image.
    FreeLoadedImage(texture);
    delete texture;
}

void DevTex_FreeAnimation()
{
    if (!g_LoadingFrames)
        return;
    // Each frame's image is freed before the array is deleted.
    for (int i = 0; i < LOADING_FRAME_COUNT; ++i)
        QTE_FreeImage(g_LoadingFrames[i]);
    delete[] g_LoadingFrames;
    g_LoadingFrames = nullptr;
}
