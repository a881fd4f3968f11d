#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempDir;
class TQteMainWindow;

// The WAD3 plug-in's identifier, which a game configuration names to take its textures from it.
constexpr uint32_t WAD3_PLUGIN_UID = 60337561;

// A file the plug-in's folder list names before the pack; without bytes it is missing.
struct ListedTextureFile
{
    std::string name;
    std::string bytes;
};

// The program folder given a WAD3 pack, "textures.wad", of three one-colour 16 x 16 textures, "wall_red",
// "wall_green" and "floor_blue" in that order, and the WAD3 plug-in linked into its plugins folder with a
// folder list naming the files ahead and then the pack, each for the configuration of that name ("*":
// every configuration). The plug-in reads the list when the plug-ins load.
void WriteOneColourTexturePack(const TempDir& programFolder, const char* configuration,
                               const std::vector<ListedTextureFile>& filesAhead = {});

// The pictures of the WAD3 plug-in's textures, which the image library holds until the program frees them,
// freed with the texture loader stopped, in the main window's preview context.
void FreeTexturePackPictures(TQteMainWindow& window);
