#include "plugins/Plendo/FolderTextures.h"

#include "core/GameFilePath.h"
#include "core/common/BoundedCopy.h"
#include "core/common/PathFunctions.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "plugins/texframe/PluginFile.h"
#include "plugins/texframe/TexturePluginFrame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// One configured folder being scanned.
struct FolderScan
{
    std::string root; // the folder as found on disk, slashes normalised
    const void* key;  // of its folder-list entry
    qte_textures_category_s* current;
};

std::string NormalizeSlashes(const std::string& path)
{
    std::string out(path.size() + 1, '\0');
    qe_path_normalize_slashes(path.c_str(), out.data());
    out.resize(strlen(out.c_str()));
    return out;
}

bool IsPictureName(const std::string& name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    return extension == "jpg" || extension == "tga" || extension == "png" || extension == "bmp";
}

// Adds a texture for the picture at the path relative to the scan root (it begins with "/") to the
// current category: the path without its three-letter extension and its leading "/" is the name.
void AddFolderTexture(FolderScan& scan, const std::string& relativePath)
{
    std::string path = NormalizeSlashes(relativePath);
    std::string name = path;
    if (name.size() > 4 && name[name.size() - 4] == '.')
        name.resize(name.size() - 4);
    name = NormalizeSlashes(name.substr(1));

    auto* texture = new qte_texture_s{};
    if (!QTE_BoundedCopy(texture->path, sizeof(texture->path), path.c_str()) ||
        !QTE_BoundedCopy(texture->name, sizeof(texture->name), name.c_str()))
    {
        PluginPrintf("Plendo: картинка %s%s пропущена: её путь длиннее %zu байт", scan.root.c_str(),
                     path.c_str(), sizeof(texture->path) - 1);
        delete texture;
        return;
    }
    TexturePlugin_AddTexture(scan.current, texture);
}

// The folder's entries in name order, without those whose names begin with ".".
std::vector<fs::directory_entry> ListFolder(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (it->path().filename().string().starts_with("."))
            continue;
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b)
              { return a.path().filename().string() < b.path().filename().string(); });
    return entries;
}

// Lists the folder whose path relative to the scan root is given ("" for the root, else beginning
// with "/"): pictures go to the current category, each folder below (when recurse is set) becomes a
// category of its own, named by its relative path.
void ScanTextureFolder(FolderScan& scan, const std::string& relative, bool recurse)
{
    for (const fs::directory_entry& entry : ListFolder(scan.root + relative))
    {
        std::string name = entry.path().filename().string();
        std::error_code error;
        if (entry.is_directory(error))
        {
            // A link to a folder could lead back up the tree.
            if (!recurse || entry.is_symlink(error))
                continue;
            std::string folder = relative + "/" + name;
            qte_textures_category_s* category =
                TexturePlugin_NewCategory(NormalizeSlashes(folder).c_str(), scan.root.c_str(), scan.key);
            if (!category)
                continue;
            TexturePlugin_AddCategory(category);
            qte_textures_category_s* outer = scan.current;
            scan.current = category;
            ScanTextureFolder(scan, folder, true);
            scan.current = outer;
        }
        else if (IsPictureName(name))
            AddFolderTexture(scan, relative + "/" + name);
    }
}
} // namespace

void FolderTexturesInit(const qte_plugin_cfg_s& config)
{
    for (qte_plugin_cfg_entry_s* entry : config.entries)
    {
        FolderScan scan{NormalizeSlashes(QTE_FindGameFilePath(entry->path)), entry->gameConfig, nullptr};
        std::string baseName(strlen(entry->path) + 1, '\0');
        qe_path_file_base_name(entry->path, baseName.data());
        scan.current = TexturePlugin_NewCategory(NormalizeSlashes(baseName.c_str()).c_str(),
                                                 scan.root.c_str(), scan.key);
        if (!scan.current)
            continue;
        TexturePlugin_AddCategory(scan.current);
        ScanTextureFolder(scan, "", true);
    }
    TexturePlugin_SortCategories();
}

void FolderTextureLoad(qte_texture_s* texture, PluginApi* api)
{
    if (!texture->category)
        return;
    // The texture's path begins with "/": joined to its category's folder it is the whole file name.
    PluginFile file(std::string(texture->category->path) + texture->path);
    std::vector<uint8_t> contents;
    if (!file.isOpen() || file.size() > INT32_MAX || !file.readAt(0, file.size(), &contents))
        return;
    TexturePlugin_SetImage(
        texture, api->pApi_LoadImage(texture->name, contents.data(), static_cast<int32_t>(contents.size())));
}
