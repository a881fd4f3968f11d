// Plendo: textures from the picture files of configured folders.

#include "plugins/Plendo/FolderTextures.h"
#include "plugins/texframe/TexturePluginExports.h"

// The plug-in's identity for the texture frame: its number, title, config file with the texts of
// its folder dialog, the init and load functions, and null for the category-freeing function, as
// these categories carry no plug-in data.
const TexturePluginIdentity TEXTURE_PLUGIN_IDENTITY = {
    191975177,
    "Базовый загрузчик текстур(Plendo.dll)",
    {"plugins/cfg/plendo.cfg", true, "Папки из которых будут загружены текстуры",
     "Список папок из которых будут загружены текстуры", "Выбор каталогов",
     "Указанные кататалоги будут использованы:", "", ""},
    FolderTexturesInit,
    FolderTextureLoad,
    nullptr,
};
