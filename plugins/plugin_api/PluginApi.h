#pragma once

#include "plugins/plugin_api/RenderRecords.h"
#include "plugins/plugin_api/SelectRequests.h"

#include <cstddef>
#include <cstdint>

template <typename T> class MiniVector;
struct con_cmd_s;
struct cvar_s;
struct qte_game_cfg_s;
struct qte_plugin_cfg_entry_s;
struct qte_plugin_cfg_s;
struct qte_texture_s;
struct qte_textures_category_s;
struct spz_sprite_s;

// The host's function tables. Plug-ins never link against the editor: everything they may ask of it is
// one table of plain function pointers, PluginApi, filled once before the first plug-in loads and
// unchanged afterwards. Its last eight slots are the table a render-engine plug-in receives
// (ReHostInterface), and its last three the table a game-simulation plug-in receives (GsHostInterface):
// both are nested at the end of PluginApi, so the address of a view is the address of its first slot
// inside the one table. Slot order is fixed; a slot is 8 bytes here.

// Slots 31 to 33: what a game-simulation plug-in may ask of the host.
struct GsHostInterface
{
    void (*reHost_Print)(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Formatted 2D text in the user-interface font at (x, y) of the current view.
    void (*reHost_DrawText)(int32_t x, int32_t y, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    spz_sprite_s* (*reHost_LoadSprite)(const char* fileName); // null when it cannot be loaded
};

// Slots 26 to 33: what a render-engine plug-in may ask of the host.
struct ReHostInterface
{
    const re_camera_s* (*reHost_GetCamera)(); // null without a document or an active viewport
    void (*reHost_GetViewState)(float* frameTime, float* time); // seconds; nothing written without a view
    int32_t (*reHost_GetRenderMode)(); // the render type of the viewport being drawn; 1 between frames
    void (*reHost_LoadTexture)(qte_texture_s* texture); // loads at once and stores the image
    ReWorldHandle (*reHost_GetWorld)();                 // the active document's; null without one
    GsHostInterface gsHost;                             // slots 31 to 33
};

struct PluginApi
{
    void (*pApi_SelectDirectories)(qte_select_list_request_s* request);
    void (*pApi_SelectFiles)(qte_select_list_request_s* request);
    void (*pApi_Free)(void* memory); // memory the host allocated for the plug-in
    int32_t (*pApi_WriteConfig)(const qte_list_name_t* names, int32_t count, qte_plugin_cfg_s* config);
    qte_plugin_cfg_s* (*pApi_ReadConfig)(const char* fileName); // never null
    void (*pApi_FreeConfig)(qte_plugin_cfg_s* config);
    // The configuration the plug-in is to work for; null when there is none. Its address is the key of
    // configuration entries and texture categories.
    const qte_game_cfg_s* (*pApi_GetCurrentGameConfig)();
    // The paths of the entries bound to exactly that key, in a new array also written to names; given
    // back with pApi_Free.
    qte_list_name_t* (*pApi_GetConfigStrings)(const MiniVector<qte_plugin_cfg_entry_s*>* entries,
                                              const qte_game_cfg_s* key, qte_list_name_t** names,
                                              int32_t* count);
    PictavoImage* (*pApi_LoadImage)(const char* name, const void* data, int32_t size); // data null: the file
    int32_t (*pApi_ImageCall2)(int32_t a, int32_t b, int32_t c);
    void (*pApi_FreeImage)(PictavoImage* image);
    int32_t (*pApi_ImageCall3)(int32_t a);
    const char* (*pApi_OpenFileDialog)(const char* filter); // null when cancelled; valid until the next
    const char* (*pApi_SaveFileDialog)(const char* filter); // call of either dialog slot
    void (*pApi_Print)(const char* format, ...) __attribute__((format(printf, 1, 2)));
    cvar_s* (*pApi_RegisterCvar)(const char* name, const char* description, const char* defaultText);
    con_cmd_s* (*pApi_RegisterCommand)(const char* name, const char* description, void (*function)());
    void (*pApi_ProgressBegin)(const char* caption, int32_t total);
    void (*pApi_ProgressStep)(int32_t n);
    void (*pApi_ProgressEnd)();
    char* (*pApi_ReadFile)(const char* name, int32_t* size); // null when no source has the file
    void (*pApi_FreeFile)(void* buffer);
    int32_t (*pApi_SelectFilesCategorized)(qte_select_categorized_request_s* request);
    bool (*pApi_IsGameConfigEditing)();
    void (*pApi_Unused)(); // always null
    // The distinct texture categories of the document's textures; the host's, valid until the next call.
    MiniVector<qte_textures_category_s*>* (*pApi_GetDocumentWads)(void* document);
    ReHostInterface reHost; // slots 26 to 33
};

constexpr size_t PLUGIN_API_SLOT_COUNT = 34;
constexpr size_t RE_HOST_FIRST_SLOT = 26;
constexpr size_t GS_HOST_FIRST_SLOT = 31;

static_assert(offsetof(PluginApi, reHost) == RE_HOST_FIRST_SLOT * sizeof(void (*)()));
static_assert(offsetof(PluginApi, reHost) + offsetof(ReHostInterface, gsHost) ==
              GS_HOST_FIRST_SLOT * sizeof(void (*)()));
static_assert(sizeof(GsHostInterface) == 3 * sizeof(void (*)()));
static_assert(sizeof(ReHostInterface) == 8 * sizeof(void (*)()));
static_assert(sizeof(PluginApi) == PLUGIN_API_SLOT_COUNT * sizeof(void (*)()));
static_assert(sizeof(PluginApi) == 272);
