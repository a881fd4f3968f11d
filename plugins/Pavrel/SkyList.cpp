// The game context's sky list: the sky boxes found in the mod folder when the context is built.

#include "plugins/Pavrel/GameContext.h"

#include "core/GameFilePath.h"
#include "core/common/BoundedCopy.h"
#include "core/common/PathFunctions.h"
#include "plugins/Pavrel/FolderEntries.h"
#include "plugins/Pavrel/TextureFile.h"
#include "plugins/mapframe/MapPluginApi.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
constexpr size_t SIDE_SUFFIX_LENGTH = 2;

bool IsTgaFile(const std::string& name)
{
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".tga") == 0;
}
} // namespace

void RE_GameContext::ScanSkies(const char* gameFolder, const char* modFolder)
{
    for (const char* skyFolder : {"gfx/env", "textures/skybox"})
    {
        // Game data made on Windows mixes case: the folder is taken as it is on the disk.
        const std::string prefix =
            QTE_FindGameFilePath((std::string(gameFolder) + "/" + modFolder + "/" + skyFolder).c_str()) + "/";
        for (const RE_FolderEntry& entry : RE_SortedFolderEntries(prefix))
        {
            if (!entry.folder && IsTgaFile(entry.name))
                AddSkyFile((prefix + entry.name).c_str());
        }
    }
}

void RE_GameContext::AddSkyFile(const char* file)
{
    std::vector<char> base(strlen(file) + 1);
    qe_path_file_base_name(file, base.data());
    const size_t length = strlen(base.data());
    if (length < SIDE_SUFFIX_LENGTH + 1)
        return;
    const std::string name(base.data(), length - SIDE_SUFFIX_LENGTH);
    for (const re_sky_s& sky : m_skies)
    {
        if (strcasecmp(sky.name, name.c_str()) == 0)
            return;
    }
    std::vector<char> folder(strlen(file) + 1);
    qe_path_directory(file, folder.data());
    // A cut name or folder would open other files.
    re_sky_s sky{};
    if (name.size() >= sizeof(sky.name) || strlen(folder.data()) >= sizeof(sky.folder))
    {
        PluginPrintf("RE_GameContext::AddSkyFile(): имя неба или каталог слишком длинны, файл пропущен: %s",
                     file);
        return;
    }
    sky.creationIndex = static_cast<int32_t>(m_skies.count) - 1;
    QTE_BoundedCopy(sky.folder, sizeof(sky.folder), folder.data());
    QTE_BoundedCopy(sky.name, sizeof(sky.name), name.c_str());
    m_skies.push_back(sky);
}

void RE_GameContext::FreeSkies()
{
    for (re_sky_s& sky : m_skies)
    {
        // The record is packed: its sides are reached by index, never by reference.
        for (size_t i = 0; i < sizeof(sky.sides) / sizeof(sky.sides[0]); ++i)
        {
            RE_FreeImage(sky.sides[i]);
            sky.sides[i] = nullptr;
        }
    }
}
