#pragma once

#include "plugins/texframe/TexturePluginFrame.h"

#include <cstdint>

struct PluginApi;
struct qte_plugin_cfg_s;
struct qte_texture_s;
struct qte_textures_category_s;

// What a texture plug-in's exports answer. TexturePluginExports.cpp, compiled into every texture
// plug-in, holds the exports themselves; each plug-in defines its one identity record.
struct TexturePluginIdentity
{
    // ElfHash of the description's Windows-1251 bytes: game configurations store it.
    uint32_t uid;
    const char* description;
    TexturePluginSettings settings;
    // Builds the categories from the entries of the folder-list file, settings.configFile (Plugin_Init,
    // once).
    void (*buildCategories)(const qte_plugin_cfg_s& config);
    // Loads the texture's picture through pApi_LoadImage into its image field.
    void (*loadImage)(qte_texture_s* texture, PluginApi* api);
    // Frees the plug-in's own data of a category at shutdown; null when it keeps none.
    void (*freeCategoryData)(qte_textures_category_s* category);
};

// Defined by each plug-in.
extern const TexturePluginIdentity TEXTURE_PLUGIN_IDENTITY;
