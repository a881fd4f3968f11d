#pragma once

class RE_ShaderProgram;
struct PictavoImage;

// What every world shares, process-wide: the program "normal_mapping_bsp" found when the last world
// loaded, and the picture of "bump.tga" loaded with it.

RE_ShaderProgram* RE_BspProgram();
PictavoImage* RE_BumpImage();
// Finds the program in the current game context (null without one) and loads "bump.tga" through the
// host's image library; the image it replaces goes back to the host.
void RE_LoadBspShared();
// Gives the image back and forgets the program: the plug-in is shut down and its contexts are gone.
void RE_ForgetBspShared();
