/*
 * Builds a program folder for texture tests and frees the pictures that the WAD3 plug-in's
 * textures hold once a test is done. The writing side makes a WAD with three solid-colour
 * textures. It writes a folder list that names any extra files before the pack, each followed by a
 * line binding it to the configuration, and links the built plug-in into the folder. The freeing
 * side resumes threads, stops the texture loader and makes the preview panel's context current
 * before it releases each picture.
 */
#include "tests/ui/OneColourTexturePack.h"

#include "BuildPaths.h"
#include "core/AsyncTexLoader.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "core/ThreadPauseFlags.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/TexturePluginCalls.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/WadBuilder.h"
#include "ui/QteMainWindow.h"
#include "views/GLPanel.h"

#include <filesystem>

namespace
{
std::string OneColour(const char* name, const WadColour& colour)
{
    // Every one of the 16 × 16 = 256 pixels is palette index 0, and the palette holds just the
    // given colour, so the whole texture is that colour.
    return MiptexLump(name, 16, 16, std::vector<uint8_t>(256, 0), {colour});
}
} // namespace

void WriteOneColourTexturePack(const TempDir& programFolder, const char* configuration,
                               const std::vector<ListedTextureFile>& filesAhead)
{
    // The order of these adds is the order the textures take in the pack.
    WadBuilder pack;
    pack.add("wall_red", OneColour("wall_red", {255, 0, 0}));
    pack.add("wall_green", OneColour("wall_green", {0, 255, 0}));
    pack.add("floor_blue", OneColour("floor_blue", {0, 0, 255}));
    // The plug-in names its textures in lower case.
    programFolder.write("textures.wad", pack.build());
    // Each entry in the list is a "dir" line and then this binding line, so every listed file is
    // tied to the same configuration.
    const std::string binding = std::string("use_in_cfg \"") + configuration + "\"\n";
    std::string folderList;
    for (const ListedTextureFile& file : filesAhead)
    {
        // A file given without bytes is still named in the list but is not written, so the plug-in
        // meets a missing file.
        if (!file.bytes.empty())
            programFolder.write(file.name, file.bytes);
        // Example: filesAhead {"a.wad"} with configuration "*" gives a "dir" line for a.wad and a
        // use_in_cfg "*" line, then the same pair for textures.wad.
        folderList += "dir \"" + programFolder.file(file.name) + "\"\n" + binding;
    }
    folderList += "dir \"" + programFolder.file("textures.wad") + "\"\n" + binding;
    programFolder.write("plugins/cfg/ruvick.cfg", folderList);
    // std::filesystem::create_symlink throws if the link already exists, so this runs once per
    // program folder.
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/Ruvick.so",
                                    programFolder.file("plugins/Ruvick.so"));
}

void FreeTexturePackPictures(TQteMainWindow& window)
{
    QTE_ResumeThreads();
    AsyncTexLoader_Stop();
    window.pnTexturePreview->makeCurrent();
    int32_t count = 0;
    // Only the first texture plug-in's categories are walked.
    qte_textures_category_s** categories = QTE_GetTexCatList(g_TexturePlugins[0], &count);
    for (int32_t i = 0; i < count; ++i)
    {
        for (uint32_t t = 0; t < categories[i]->textures.count; ++t)
        {
            // Textures without a picture are skipped; for the others a null picture is published
            // before the old one is freed, so the texture no longer points at freed memory.
            if (PictavoImage* image = QTE_TextureImage(categories[i]->textures[t]))
            {
                QTE_PublishTextureImage(categories[i]->textures[t], nullptr);
                QTE_FreeImage(image);
            }
        }
    }
}
