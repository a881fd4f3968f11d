#pragma once

#include "core/common/MiniVector.h"
#include "plugins/plugin_api/PictavoImage.h"

#include <cstddef>
#include <cstdint>

// The texture catalogue shared with the texture plug-ins: categories (one per texture folder or pack
// file) of texture records. Field order is fixed across the boundary; on x86-64 the pointers are
// 8 bytes, so the records are larger than on 32-bit systems and every offset is pinned below.

struct qte_texture_s;

struct qte_textures_category_s
{
    char name[256];       // shown in the textures browser
    char path[256];       // the folder or file the category comes from
    int32_t textureCount; // the number of textures the host walks
    MiniVector<qte_texture_s*> textures;
    void* pluginData;       // the plug-in's own
    int32_t pluginValue;    // the plug-in's own
    const void* gameConfig; // the game configuration the category belongs to; null for every one
};

static_assert(offsetof(qte_textures_category_s, name) == 0);
static_assert(offsetof(qte_textures_category_s, path) == 256);
static_assert(offsetof(qte_textures_category_s, textureCount) == 512);
static_assert(offsetof(qte_textures_category_s, textures) == 520);
static_assert(offsetof(qte_textures_category_s, textures) + offsetof(MiniVector<qte_texture_s*>, data) ==
              528);
static_assert(offsetof(qte_textures_category_s, pluginData) == 536);
static_assert(offsetof(qte_textures_category_s, pluginValue) == 544);
static_assert(offsetof(qte_textures_category_s, gameConfig) == 552);
static_assert(sizeof(qte_textures_category_s) == 560);

// Load states, written by the host only.
enum : int32_t
{
    QTE_TEXTURE_NOT_REQUESTED = 0,
    QTE_TEXTURE_QUEUED = 1,
    QTE_TEXTURE_LOADED = 2, // loading or loaded; final
};

// Flags word: what the render plug-in reports, and the host's own-path bit (bit 0x40 of the word's
// highest byte): load the picture named by path through the image library, not through the plug-in.
enum : uint32_t
{
    QTE_TEXTURE_FLAG_SKY = 0x1,
    QTE_TEXTURE_FLAG_TRIGGER = 0x8,
    QTE_TEXTURE_FLAG_OWN_PATH = 0x40000000,
};

struct qte_texture_s
{
    char name[256];    // what faces and the textures browser call the texture
    char path[256];    // the file the picture comes from
    int32_t loadState; // QTE_TEXTURE_NOT_REQUESTED, _QUEUED or _LOADED; the host's
    uint32_t flags;
    PictavoImage* image; // null until loaded; read and written by the host through atomic access
    int32_t unused;
    void* pluginData; // the plug-in's own, for example the texture's entry in its pack
    qte_textures_category_s* category;
    int32_t browserUseCount; // the textures browser's: the document's use count of the texture
    void* browserDocTexture; // the textures browser's: the document's reference to the texture
    int32_t spare;
};

static_assert(offsetof(qte_texture_s, name) == 0);
static_assert(offsetof(qte_texture_s, path) == 256);
static_assert(offsetof(qte_texture_s, loadState) == 512);
static_assert(offsetof(qte_texture_s, flags) == 516);
static_assert(offsetof(qte_texture_s, image) == 520);
static_assert(offsetof(qte_texture_s, unused) == 528);
static_assert(offsetof(qte_texture_s, pluginData) == 536);
static_assert(offsetof(qte_texture_s, category) == 544);
static_assert(offsetof(qte_texture_s, browserUseCount) == 552);
static_assert(offsetof(qte_texture_s, browserDocTexture) == 560);
static_assert(offsetof(qte_texture_s, spare) == 568);
static_assert(sizeof(qte_texture_s) == 576);
