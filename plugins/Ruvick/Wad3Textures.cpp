/*
 * Turns configured WAD3 packs into texture categories and loads their images on request.
 * Wad3TexturesInit reads each pack's directory and makes a category whose pluginData is that
 * directory and whose textures point at its lumps. Wad3TextureLoad follows a texture's lump, or
 * finds one by name hash across all categories, then reads the lump from the pack file and decodes
 * it. From then on the category owns the directory; FreeWad3Directory frees it, which must come
 * after the textures pointing into it are done.
 */
#include "plugins/Ruvick/Wad3Textures.h"

#include "core/common/ElfHash.h"
#include "core/common/PathFunctions.h"
#include "plugins/Ruvick/Miptex.h"
#include "plugins/Ruvick/Wad3Directory.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/HostMessageBox.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "plugins/texframe/PluginFile.h"
#include "plugins/texframe/TexturePluginFrame.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The category of a pack, one texture per directory entry; null when its name or path does not fit.
qte_textures_category_s* MakePackCategory(Wad3Directory* directory, const void* key)
{
    std::string baseName(directory->path.size() + 1, '\0');
    qe_path_file_base_name(directory->path.c_str(), baseName.data());
    qte_textures_category_s* category =
        TexturePlugin_NewCategory(baseName.c_str(), directory->path.c_str(), key);
    if (!category)
        return nullptr;
    // The category owns the directory from here on; FreeWad3Directory deletes it through this
    // pointer.
    category->pluginData = directory;
    for (Wad3Lump& lump : directory->lumps)
    {
        auto* texture = new qte_texture_s{};
        memcpy(texture->name, lump.name, sizeof(lump.name));
        // Points into directory->lumps, so that vector must not change while the texture lives.
        texture->pluginData = &lump;
        TexturePlugin_AddTexture(category, texture);
    }
    return category;
}

// The first entry of any pack, in category order, whose name hash is the given one.
const Wad3Lump* FindLump(uint32_t hash)
{
    // Takes every category's pluginData as a Wad3Directory, since every category this file adds
    // comes from MakePackCategory; of two names with equal hashes, the one in the earlier category
    // wins.
    for (uint32_t i = 0; i < TexturePlugin_CategoryCount(); ++i)
    {
        auto* directory = static_cast<const Wad3Directory*>(TexturePlugin_Category(i)->pluginData);
        for (const Wad3Lump& lump : directory->lumps)
        {
            if (lump.nameHash == hash)
                return &lump;
        }
    }
    return nullptr;
}

void LoadWAD3GLTexture(const Wad3Lump* lump, qte_texture_s* texture, PluginApi* api)
{
    Wad3Directory* directory = lump->directory;
    // The pack is reopened for each image, using the path found at start-up.
    PluginFile file(directory->openPath);
    if (!file.isOpen())
    {
        // Reported once per pack; the box is queued, never awaited, since the caller holds the GL lock.
        if (directory->messageDue.exchange(false))
        {
            char text[2048];
            snprintf(
                text, sizeof(text),
                "LoadWAD3GLTexture(): не могу открыть файл,\nЕсли вы Brennick: ты дурак накосячил в коде "
                "плагина\nЕсли вы пользователь: возможно файл \n%s\n был удален, перемещен или "
                "переименован, или у вас нет прав доступа к нему",
                directory->path.c_str());
            PluginMessageBox("Ошибка", text, QTE_MESSAGE_ICON_ERROR);
        }
        return;
    }
    std::vector<uint8_t> contents;
    // Offset and size are checked for sign before widening; any range readAt cannot fill is
    // reported as lying outside the file.
    if (lump->fileOffset < 0 || lump->fileSize < 0 ||
        !file.readAt(static_cast<uint64_t>(lump->fileOffset), static_cast<uint64_t>(lump->fileSize),
                     &contents))
    {
        PluginPrintf("LoadWAD3GLTexture(): запись %s лежит за пределами файла %s, изображения нет",
                     lump->name, directory->path.c_str());
        return;
    }
    PictavoImage* image = nullptr;
    // image stays null when the lump is refused, and the texture is then left without one.
    DecodeMiptex(contents.data(), contents.size(), &image, api);
    if (image)
        TexturePlugin_SetImage(texture, image);
}
} // namespace

void Wad3TexturesInit(const qte_plugin_cfg_s& config)
{
    // A pack that cannot be read is left out on its own: the packs listed after it still load.
    for (qte_plugin_cfg_entry_s* entry : config.entries)
    {
        Wad3Directory* directory = ReadWad3Directory(entry->path);
        if (!directory)
            continue;
        // A pack that was read but got no category is deleted here, since no category will own it.
        qte_textures_category_s* category = MakePackCategory(directory, entry->gameConfig);
        if (category)
            TexturePlugin_AddCategory(category);
        else
            delete directory;
    }
    TexturePlugin_SortCategories();
}

void Wad3TextureLoad(qte_texture_s* texture, PluginApi* api)
{
    // Lowering first makes the hash comparable with the stored lower-case hashes; the texture
    // keeps the lowered name.
    Wad3LowerName(texture->name);
    const Wad3Lump* lump = static_cast<const Wad3Lump*>(texture->pluginData);
    if (!lump)
        lump = FindLump(ElfHash(texture->name));
    // A lump of this plug-in, or one found by name, is loaded; otherwise the host's "Emo" image,
    // asked for with no data, is set instead.
    if (lump)
        LoadWAD3GLTexture(lump, texture, api);
    else
        TexturePlugin_SetImage(texture, api->pApi_LoadImage("Emo", nullptr, 0));
}

void FreeWad3Directory(qte_textures_category_s* category)
{
    // Deleting the directory also frees its lumps, which the category's textures point to.
    delete static_cast<Wad3Directory*>(category->pluginData);
}
