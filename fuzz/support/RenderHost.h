#pragma once

#include <string>

// What the render plug-in's readers need before a file is read, made once per process: the image host
// of the checks (so images stop at their blocks), a render host without textures, and lightmap pages
// that are checked instead of uploaded. GL calls made without a current context do nothing.
void FuzzUseRenderHost();

// Writes the bytes under the name in a folder of the process's own and answers the file's path; an
// empty text removes the file.
std::string FuzzGameFile(const std::string& name, const std::string& bytes);
