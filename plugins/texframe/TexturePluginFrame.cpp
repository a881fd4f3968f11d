/*
 * Keeps the plug-in's catalogue in two module-level stores: g_categories, which owns every
 * category and through it every texture, and g_cache, one pointer list per game-configuration key
 * handed to the host. The plug-in makes categories with TexturePlugin_NewCategory, fills them
 * through TexturePlugin_AddTexture, registers them with TexturePlugin_AddCategory and sorts them.
 * Only after that should the host ask for lists, because a list, once made, never sees later
 * categories. TexturePlugin_Shutdown frees all of it.
 */
#include "plugins/texframe/TexturePluginFrame.h"

#include "core/common/BoundedCopy.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/SelectRequests.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// One game configuration's categories, as handed to the host.
struct CachedList
{
    // Matched by pointer equality only; null when no API was kept or the host reports no current
    // configuration.
    const void* key;
    std::vector<qte_textures_category_s*> items;
};

// Owns each category, in creation order until sorted, up to TexturePlugin_Shutdown; the cached
// lists only borrow the pointers.
std::vector<qte_textures_category_s*> g_categories;
// The host keeps pointers into the lists, so they never move once made.
std::vector<std::unique_ptr<CachedList>> g_cache;

// A key is a game configuration whose record starts with its file name; strcmp compares the bytes as
// unsigned characters.
bool KeyLess(const qte_textures_category_s* a, const qte_textures_category_s* b)
{
    // A null a is less only than a non-null b, and two nulls compare equal, which keeps the strict
    // weak ordering stable_sort needs.
    if (!a->gameConfig || !b->gameConfig)
        return !a->gameConfig && b->gameConfig;
    return strcmp(static_cast<const char*>(a->gameConfig), static_cast<const char*>(b->gameConfig)) < 0;
}

void RunCategorizedDialog(PluginApi* api, qte_plugin_cfg_s* config, const TexturePluginSettings& settings)
{
    qte_select_categorized_request_s request{};
    request.config = config;
    QTE_BoundedCopy(request.caption, sizeof(request.caption), settings.categorizedCaption);
    QTE_BoundedCopy(request.prompt, sizeof(request.prompt), settings.categorizedPrompt);
    request.folders = settings.folders ? 1 : 0;
    QTE_BoundedCopy(request.filter.pattern, sizeof(request.filter.pattern), settings.filterPattern);
    QTE_BoundedCopy(request.filter.description, sizeof(request.filter.description),
                    settings.filterDescription);
    api->pApi_SelectFilesCategorized(&request);
    api->pApi_WriteConfig(nullptr, 0, config);
}

void RunSimpleDialog(PluginApi* api, qte_plugin_cfg_s* config, const TexturePluginSettings& settings)
{
    qte_list_name_t* current = nullptr;
    int32_t currentCount = 0;
    // current is allocated by the host and freed with pApi_Free at the end; it seeds the dialog
    // with the configuration's present entries.
    api->pApi_GetConfigStrings(&config->entries, api->pApi_GetCurrentGameConfig(), &current, &currentCount);

    qte_select_list_request_s request{};
    request.initialNames = current;
    request.initialCount = currentCount;
    request.caption = settings.simpleCaption;
    request.prompt = settings.simplePrompt;
    QTE_BoundedCopy(request.filter.pattern, sizeof(request.filter.pattern), settings.filterPattern);
    QTE_BoundedCopy(request.filter.description, sizeof(request.filter.description),
                    settings.filterDescription);
    if (settings.folders)
        api->pApi_SelectDirectories(&request);
    else
        api->pApi_SelectFiles(&request);
    api->pApi_WriteConfig(request.names, request.nameCount, config);
    api->pApi_Free(request.names);
    api->pApi_Free(current);
}
} // namespace

qte_textures_category_s* TexturePlugin_NewCategory(const char* name, const char* path, const void* key)
{
    // Held in a unique_ptr so that a rejected name or path frees the category; release hands
    // ownership to the caller only on success.
    auto category = std::make_unique<qte_textures_category_s>(); // zeroed
    if (!QTE_BoundedCopy(category->name, sizeof(category->name), name) ||
        !QTE_BoundedCopy(category->path, sizeof(category->path), path))
    {
        PluginPrintf("Категория %s (%s) пропущена: её имя или путь длиннее %zu байт", name, path,
                     sizeof(category->path) - 1);
        return nullptr;
    }
    category->gameConfig = key;
    return category.release();
}

void TexturePlugin_AddCategory(qte_textures_category_s* category)
{
    g_categories.push_back(category);
}

void TexturePlugin_AddTexture(qte_textures_category_s* category, qte_texture_s* texture)
{
    texture->category = category;
    category->textures.push_back(texture);
    // The host walks textureCount, so it must grow with the vector; a texture pushed any other way
    // would be left out.
    ++category->textureCount;
}

uint32_t TexturePlugin_CategoryCount()
{
    return static_cast<uint32_t>(g_categories.size());
}

qte_textures_category_s* TexturePlugin_Category(uint32_t index)
{
    return g_categories[index];
}

void TexturePlugin_SortCategories()
{
    // Stable, so with keys A1, null, A2 in that creation order the result is null, A1, A2.
    std::stable_sort(g_categories.begin(), g_categories.end(), KeyLess);
}

qte_textures_category_s** TexturePlugin_GetTexCatList(int32_t* count)
{
    PluginApi* api = MapPlugin_Api();
    const void* key = api ? api->pApi_GetCurrentGameConfig() : nullptr;
    auto cached = std::find_if(g_cache.begin(), g_cache.end(),
                               [key](const std::unique_ptr<CachedList>& list) { return list->key == key; });
    CachedList* list;
    if (cached != g_cache.end())
        list = cached->get();
    else
    {
        // Each list sits behind its own unique_ptr, so growing g_cache never moves it and data()
        // pointers already returned stay valid.
        g_cache.push_back(std::make_unique<CachedList>(CachedList{key, {}}));
        list = g_cache.back().get();
        for (qte_textures_category_s* category : g_categories)
        {
            // Filtering keeps g_categories' sorted order.
            if (!category->gameConfig || category->gameConfig == key)
                list->items.push_back(category);
        }
    }
    *count = static_cast<int32_t>(list->items.size());
    return list->items.data();
}

void TexturePlugin_Config(PluginApi* api, const TexturePluginSettings& settings)
{
    qte_plugin_cfg_s* config = api->pApi_ReadConfig(settings.configFile);
    if (api->pApi_IsGameConfigEditing())
        RunCategorizedDialog(api, config, settings);
    else
        RunSimpleDialog(api, config, settings);
    api->pApi_FreeConfig(config);
}

void TexturePlugin_Shutdown(void (*freeCategoryData)(qte_textures_category_s* category))
{
    // The callback runs while the category and its textures still exist, so it can still read
    // their pluginData fields.
    for (qte_textures_category_s* category : g_categories)
    {
        if (freeCategoryData)
            freeCategoryData(category);
        for (qte_texture_s* texture : category->textures)
            delete texture;
        delete category;
    }
    g_categories.clear();
    g_categories.shrink_to_fit();
    g_cache.clear();
    g_cache.shrink_to_fit();
}

void TexturePlugin_SetImage(qte_texture_s* texture, PictavoImage* image)
{
    std::atomic_ref<PictavoImage*>(texture->image).store(image, std::memory_order_release);
}
