#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a plug-in is named in messages: by its file in the program folder for one the editor ships
// ("plugins/Ruvick.so"), else by its identity. A game configuration keeps the identity alone.
std::string QTE_PluginNameOfIdentity(uint32_t uid);
// One line for each plug-in a game configuration names (textures, drawing, game simulation) that is not
// loaded as one of its kind: the plug-in, the configuration's file and what its maps go without.
std::vector<std::string> QTE_ConfiguredPluginsNotLoaded();
