#pragma once

#include <cstdint>

struct PictavoImage;
struct PluginApi;
struct qte_file_filter_s;
struct qte_texture_s;
struct qte_textures_category_s;

// What both texture plug-ins keep and do alike: the categories they built, sorted once, and the category
// list of each game configuration, made when the host first asks for it. Each plug-in library links its
// own copy, so each keeps its own state.

// A zeroed category with its name, path and game-configuration key (null: every configuration). Null,
// with a line printed and nothing made, when the name or the path does not fit its field.
qte_textures_category_s* TexturePlugin_NewCategory(const char* name, const char* path, const void* key);
// Appends the category to the plug-in's category array, which owns it from then on.
void TexturePlugin_AddCategory(qte_textures_category_s* category);
// Hands a loaded picture to the texture. The host may load on its texture loader thread while the
// GUI thread reads the field, so the pointer is published with release ordering, as the host does.
void TexturePlugin_SetImage(qte_texture_s* texture, PictavoImage* image);
// Appends a texture to the category, which owns it from then on, and counts it.
void TexturePlugin_AddTexture(qte_textures_category_s* category, qte_texture_s* texture);

// The category array in its order (sorted after TexturePlugin_SortCategories).
uint32_t TexturePlugin_CategoryCount();
qte_textures_category_s* TexturePlugin_Category(uint32_t index);

// Orders the categories by their keys' texts, byte by byte as unsigned characters, categories without a
// key first; the order among equal keys stays the order they were made in.
void TexturePlugin_SortCategories();

// The categories of the current game configuration (pApi_GetCurrentGameConfig): every category whose
// key is null or that configuration, in the array's order. Made on the first request for a key and kept,
// so the same key always gets the same list.
qte_textures_category_s** TexturePlugin_GetTexCatList(int32_t* count);

// The texts and the dialogs a plug-in's settings show.
struct TexturePluginSettings
{
    const char* configFile; // the folder-list file, such as "plugins/cfg/plendo.cfg"
    bool folders;           // the entries are folders (else files)
    const char* simpleCaption;
    const char* simplePrompt;
    const char* categorizedCaption;
    const char* categorizedPrompt;
    const char* filterPattern; // of the file dialogs; empty for folders
    const char* filterDescription;
};

// Lets the user edit the folder-list file through the host's dialogs: the per-configuration table while
// the game configurations are being edited, otherwise the plain list of the current configuration's
// entries. The catalogue stays as it is until the next start.
void TexturePlugin_Config(PluginApi* api, const TexturePluginSettings& settings);

// Frees every texture, category and cached list; the plug-in frees its own data of each category first
// through the callback (may be null).
void TexturePlugin_Shutdown(void (*freeCategoryData)(qte_textures_category_s* category));
