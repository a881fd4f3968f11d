#pragma once

struct PluginApi;
struct qte_plugin_cfg_s;
struct qte_texture_s;

// The picture files of the folders listed in plugins/cfg/plendo.cfg: one category per configured folder
// and one per folder below it, one texture per .jpg, .tga, .png or .bmp file (extensions in lower case
// only). Folders are listed in name order, so the catalogue is the same on every machine; names that
// begin with "." and folders reached through symbolic links are left out.

// Builds the categories of the listed folders and sorts them (Plugin_Init).
void FolderTexturesInit(const qte_plugin_cfg_s& config);

// Reads the texture's picture file and has the host make its image; a file that cannot be opened leaves
// the texture without one.
void FolderTextureLoad(qte_texture_s* texture, PluginApi* api);
