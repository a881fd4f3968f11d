#pragma once

#include "plugins/plugin_api/SpzSprite.h"

// The editor's sprite files (.spz) as one GL texture per frame, made through the image library in the
// context current on the calling thread.

// The sprite read through the virtual file system, or null when the file is missing, empty or its
// header is unusable. Damaged frames are reported and keep a fresh, empty texture name.
spz_sprite_s* R_LoadSprite(const char* name);
// Frees the name array and the record; the frame textures stay.
void R_FreeSprite(spz_sprite_s* sprite);
