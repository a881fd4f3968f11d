#pragma once

struct PluginApi;
struct qte_plugin_cfg_s;
struct qte_texture_s;
struct qte_textures_category_s;

// The textures of the packs listed in plugins/cfg/ruvick.cfg: one category per pack, one texture per
// miptex or decal entry of its directory.

// Reads every listed pack's directory in file order and sorts the categories (Plugin_Init). A pack
// that is missing, not WAD3 or damaged is left out with a line naming it; the others load.
void Wad3TexturesInit(const qte_plugin_cfg_s& config);

// Loads the texture's image from its lump; a texture this plug-in did not make is looked up by its name
// in any case in every pack. The name becomes lower case. A name found nowhere gets the host's "Emo".
void Wad3TextureLoad(qte_texture_s* texture, PluginApi* api);

// Frees the category's pack directory (Plugin_Shutdown).
void FreeWad3Directory(qte_textures_category_s* category);
