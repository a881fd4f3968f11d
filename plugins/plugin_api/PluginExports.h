#pragma once

#include <cstddef>
#include <cstdint>

struct GsEngineInterface;
struct GsHostInterface;
struct PluginApi;
struct qte_texture_s;
struct qte_textures_category_s;
struct ReEngineInterface;
struct ReHostInterface;
struct SerializerInterface;

// What a plug-in library exports: plain functions with C linkage, looked up by name. Declared here with
// default visibility so that a plug-in's definitions are exported while the rest of it stays hidden,
// and so that a definition that strays from the signature the host calls does not compile. The host
// calls them only through the pointer types below.

// Capability bits returned by Plugin_Caps; other bits are ignored.
enum : int32_t
{
    QTE_PLUGIN_CAP_SAVES_MAPS = 0x1,       // an Export menu item and a serializer
    QTE_PLUGIN_CAP_LOADS_MAPS = 0x2,       // an Import menu item and a serializer
    QTE_PLUGIN_CAP_RENDER_ENGINE = 0x4,    // Plugin_ExchangeReIfaces is required
    QTE_PLUGIN_CAP_TEXTURE_LOADER = 0x10,  // Plugin_LoadTextureImages is required
    QTE_PLUGIN_CAP_GAME_SIMULATION = 0x20, // Plugin_ExchangeGSIfaces is required
};

// The size of the buffers handed to Plugin_Description and Plugin_GetShortFormatName.
constexpr size_t QTE_PLUGIN_TEXT_SIZE = 256;

extern "C"
{
    __attribute__((visibility("default"))) int32_t Plugin_Caps();
    __attribute__((visibility("default"))) void Plugin_Init(PluginApi* api);
    __attribute__((visibility("default"))) uint32_t Plugin_UID();
    // Both copy their text with its zero into a QTE_PLUGIN_TEXT_SIZE buffer; the result is ignored.
    __attribute__((visibility("default"))) int32_t Plugin_Description(char* text);
    __attribute__((visibility("default"))) int32_t Plugin_GetShortFormatName(char* text);
    // Called before Plugin_Init; the result is ignored.
    __attribute__((visibility("default"))) PluginApi* Plugin_CopyApi(PluginApi* api);
    __attribute__((visibility("default"))) void Plugin_GetSI(SerializerInterface** table);
    // Writes the engine table's address and keeps the host view; the result is ignored.
    __attribute__((visibility("default"))) ReHostInterface* Plugin_ExchangeReIfaces(ReEngineInterface** table,
                                                                                    ReHostInterface* host);
    __attribute__((visibility("default"))) void Plugin_ExchangeGSIfaces(GsEngineInterface** table,
                                                                        GsHostInterface* host);
    __attribute__((visibility("default"))) void Plugin_Config(PluginApi* api);
    // The categories for the current game configuration; the array stays the plug-in's.
    __attribute__((visibility("default"))) qte_textures_category_s** Plugin_GetTexCatList(int32_t* count);
    // Loads the texture's picture through pApi_LoadImage into its image field; the result is ignored.
    __attribute__((visibility("default"))) int32_t Plugin_LoadTextureImages(qte_texture_s* texture,
                                                                            PluginApi* api);
    __attribute__((visibility("default"))) void Plugin_Shutdown();
}

using Plugin_CapsFn = decltype(&Plugin_Caps);
using Plugin_InitFn = decltype(&Plugin_Init);
using Plugin_UIDFn = decltype(&Plugin_UID);
using Plugin_DescriptionFn = decltype(&Plugin_Description);
using Plugin_GetShortFormatNameFn = decltype(&Plugin_GetShortFormatName);
using Plugin_CopyApiFn = decltype(&Plugin_CopyApi);
using Plugin_GetSIFn = decltype(&Plugin_GetSI);
using Plugin_ExchangeReIfacesFn = decltype(&Plugin_ExchangeReIfaces);
using Plugin_ExchangeGSIfacesFn = decltype(&Plugin_ExchangeGSIfaces);
using Plugin_ConfigFn = decltype(&Plugin_Config);
using Plugin_GetTexCatListFn = decltype(&Plugin_GetTexCatList);
using Plugin_LoadTextureImagesFn = decltype(&Plugin_LoadTextureImages);
using Plugin_ShutdownFn = decltype(&Plugin_Shutdown);
