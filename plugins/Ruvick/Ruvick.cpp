// Ruvick: textures from Half-Life WAD3 packs.

#include "plugins/Ruvick/Wad3Textures.h"
#include "plugins/texframe/TexturePluginExports.h"

// Ruvick's identity: the config lists WAD files picked with a "*.wad" filter, and the three
// functions read each pack's directory, load one lump's image and free a category's directory.
const TexturePluginIdentity TEXTURE_PLUGIN_IDENTITY = {
    60337561,
    "Загрузчик Half-life WAD3(Ruvick.dll)",
    {"plugins/cfg/ruvick.cfg", false, "Папки из которых будут загружены текстуры",
     "Список используемых WAD файлов", "Выбор WAD файлов",
     "Указанные WAD файлы будут использованы редактором:", "*.wad", "Half-life WAD3"},
    Wad3TexturesInit,
    Wad3TextureLoad,
    FreeWad3Directory,
};
