#pragma once

#include <string>

// Paths to game content as written on Windows (FGD lists, game files): every '\' becomes '/', and
// when the path does not exist as written each of its components is looked up in its folder without
// regard to letter case, since game data made on Windows mixes case. Answers the path found, or the
// path with its slashes turned when nothing matches. Relative paths start at the working folder.
std::string QTE_FindGameFilePath(const char* path);
