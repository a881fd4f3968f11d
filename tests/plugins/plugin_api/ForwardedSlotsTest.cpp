#include "plugins/plugin_api/PluginApi.h"

#include "brgui/HostBinding.h"
#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "core/PictavoBinding.h"
#include "engine/SpriteLoader.h"

// The slots that forward unchanged hold the editor's functions themselves, so each slot must take the
// function's own type: a mismatch would otherwise surface only when the table is filled.

static_assert(requires(PluginApi & api) { api.pApi_LoadImage = &QTE_LoadImage; });
static_assert(requires(PluginApi & api) { api.pApi_ImageCall2 = &QTE_PictavoEntry2; });
static_assert(requires(PluginApi & api) { api.pApi_FreeImage = &QTE_FreeImage; });
static_assert(requires(PluginApi & api) { api.pApi_ImageCall3 = &QTE_PictavoEntry3; });
static_assert(requires(PluginApi & api) { api.pApi_Print = &QTE_Printf; });
static_assert(requires(PluginApi & api) { api.pApi_RegisterCvar = &ConRegisterVar; });
static_assert(requires(PluginApi & api) { api.pApi_RegisterCommand = &ConRegisterCommand; });
static_assert(requires(PluginApi & api) { api.pApi_ReadFile = &QTE_FS_LoadFile; });
static_assert(requires(PluginApi & api) { api.pApi_FreeFile = &QTE_FS_FreeFile; });
static_assert(requires(PluginApi & api) { api.reHost.gsHost.reHost_Print = &QTE_Printf; });
static_assert(requires(PluginApi & api) { api.reHost.gsHost.reHost_DrawText = &BrGuiPrintf; });
static_assert(requires(PluginApi & api) { api.reHost.gsHost.reHost_LoadSprite = &R_LoadSprite; });
