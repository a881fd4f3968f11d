/*
 * Fills the one function table that plug-ins receive, pointing each slot at a host function. The
 * slots cover dialogs, configuration files, images, files, console registration and progress. The
 * render-engine and game-simulation views sit nested inside the same table. The table starts
 * zero-initialised as a global.
 */
#include "plugin_host/PluginApiTable.h"

#include "brgui/HostBinding.h"
#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "core/PictavoBinding.h"
#include "engine/SpriteLoader.h"
#include "plugin_host/DialogSlots.h"
#include "plugin_host/GameConfigSlots.h"
#include "plugin_host/HostOutputSlots.h"
#include "plugin_host/PluginConfigFile.h"
#include "plugin_host/RenderHostSlots.h"

PluginApi g_PluginApi = {};

void QTE_FillPluginApi()
{
    // Slots are written into the global itself, whose address plug-ins may keep.
    PluginApi& api = g_PluginApi;
    api.pApi_SelectDirectories = QTE_pApi_SelectDirectories;
    api.pApi_SelectFiles = QTE_pApi_SelectFiles;
    api.pApi_Free = QTE_pApi_Free;
    api.pApi_WriteConfig = QTE_pApi_WriteConfig;
    api.pApi_ReadConfig = QTE_pApi_ReadConfig;
    api.pApi_FreeConfig = QTE_pApi_FreeConfig;
    api.pApi_GetCurrentGameConfig = QTE_pApi_GetCurrentGameConfig;
    api.pApi_GetConfigStrings = QTE_pApi_GetConfigStrings;
    api.pApi_LoadImage = QTE_pApi_LoadImage;
    // The two image calls go straight to the image library's entries, with QTE_FreeImage between
    // them in slot order.
    api.pApi_ImageCall2 = QTE_PictavoEntry2;
    api.pApi_FreeImage = QTE_FreeImage;
    api.pApi_ImageCall3 = QTE_PictavoEntry3;
    api.pApi_OpenFileDialog = QTE_pApi_OpenFileDialog;
    api.pApi_SaveFileDialog = QTE_pApi_SaveFileDialog;
    // The print slots take QTE_Printf itself, so plug-ins pass printf-style formats and arguments
    // straight to the console.
    api.pApi_Print = QTE_Printf;
    api.pApi_RegisterCvar = ConRegisterVar;
    api.pApi_RegisterCommand = ConRegisterCommand;
    api.pApi_ProgressBegin = QTE_pApi_ProgressBegin;
    api.pApi_ProgressStep = QTE_pApi_ProgressStep;
    api.pApi_ProgressEnd = QTE_pApi_ProgressEnd;
    api.pApi_ReadFile = QTE_FS_LoadFile;
    api.pApi_FreeFile = QTE_FS_FreeFile;
    api.pApi_SelectFilesCategorized = QTE_pApi_SelectFilesCategorized;
    api.pApi_IsGameConfigEditing = QTE_pApi_IsGameConfigEditing;
    // This slot is the one slot left null.
    api.pApi_Unused = nullptr;
    api.pApi_GetDocumentWads = QTE_pApi_GetDocumentWads;
    // reHost is a sub-table inside the same global, so its address stays fixed with the table's.
    api.reHost.reHost_GetCamera = QTE_pApi_GetCamera;
    api.reHost.reHost_GetViewState = QTE_pApi_GetViewState;
    api.reHost.reHost_GetRenderMode = QTE_pApi_GetRenderMode;
    api.reHost.reHost_LoadTexture = QTE_pApi_LoadTexture;
    api.reHost.reHost_GetWorld = QTE_pApi_GetWorld;
    // gsHost is nested in reHost and gives game-simulation plug-ins printing, on-screen text and
    // sprite loading.
    api.reHost.gsHost.reHost_Print = QTE_Printf;
    api.reHost.gsHost.reHost_DrawText = BrGuiPrintf;
    api.reHost.gsHost.reHost_LoadSprite = R_LoadSprite;
}
