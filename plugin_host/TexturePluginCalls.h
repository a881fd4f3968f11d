#pragma once

#include <cstdint>

class QTE_BasicPlugin;
struct qte_texture_s;
struct qte_textures_category_s;

// The texture plug-in's calls.

// The plug-in's categories for the current game configuration, their number written to count; they
// stay the plug-in's until its next call or its shutdown. The entry point is looked up at every call:
// a library without it offers no categories (count 0, null), and nothing is called. GUI thread.
qte_textures_category_s** QTE_GetTexCatList(QTE_BasicPlugin* plugin, int32_t* count);
// Plugin_LoadTextureImages of the record with the host table: the plug-in stores the picture in the
// texture's image field. Any thread with a GL context current; the result is the plug-in's.
int32_t QTE_LoadTextureImages(QTE_BasicPlugin* plugin, qte_texture_s* texture);
