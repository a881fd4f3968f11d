#include "ui/Startup.h"

#include "brgui/HostBinding.h"
#include "core/AppFiles.h"
#include "core/AsyncTexLoader.h"
#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/DevTextures.h"
#include "core/EditorOptions.h"
#include "core/FileSystem.h"
#include "core/HotkeyTree.h"
#include "core/PictavoBinding.h"
#include "core/Stopwatch.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/RecentFiles.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/PluginServicesBinding.h"
#include "tools/Tools.h"
#include "ui/FileAssociation.h"
#include "ui/Forms.h"
#include "ui/PendingUpdate.h"
#include "ui/QtCursorService.h"
#include "ui/QtGuiThreadCalls.h"
#include "ui/QtPluginListDialogs.h"
#include "ui/QtPromptService.h"
#include "ui/SoundPlayer.h"
#include "views/Tool.h"

#include <clocale>
#include <cstdio>
#include <string>

namespace
{
void EmptyAppFile(const char* name)
{
    if (FILE* file = QTE_OpenAppFile(name, "wb"))
        fclose(file);
}
} // namespace

void QTE_Init()
{
    // Menus sort by the user's collation; numbers in files stay in the "C" locale.
    setlocale(LC_COLLATE, "");
    // Messages and dialogs asked for by every layer go through the framework's windows.
    static QTE_QtPromptService prompts;
    QTE_SetPromptService(&prompts);
    // Other threads (the document loader, the plug-in loader) reach the windows through the
    // application's event queue.
    static QTE_QtGuiThreadCalls guiThreadCalls;
    QTE_SetGuiThreadCalls(&guiThreadCalls);
    static QTE_QtCursorService cursor;
    QTE_SetCursorService(&cursor);
    // Plug-ins' list windows are the editor's forms once they are made.
    static QTE_QtPluginListDialogs listDialogs;
    QTE_SetPluginListDialogs(&listDialogs);
    // Relative paths on the command line are resolved against this later.
    QTE_RecordLaunchDirectory();

    // Saved console values must be known before anything registers a variable.
    ConInit();
    // Ends the process when the updater takes over; its failure is told once the logs are emptied.
    const std::string updateFailure = QTE_CheckPendingUpdate();

    // Both logs live in the program folder, whatever the launch folder was.
    EmptyAppFile("conlog.txt");
    EmptyAppFile("debug.log");
    if (!updateFailure.empty())
        QTE_Printf("%s", updateFailure.c_str());
    // The snapshot stream's buffer and its console commands.
    QTE_InitQuickSerializer();

    // The default hotkeys; the main window adds its menu and reads the chords from editor.cfg.
    QTE_InitHotkeyTree();
    QTE_InitStopwatch();
    QTE_FS_Init();
    QTE_LoadOptions();
    // Also makes the program folder the working folder.
    QTE_InitPictavo();
    QTE_InitTools();
    // The built-in map format stands first, before any plug-in adds its own.
    QTE_InitSerializers();
    QTE_RegisterFileAssociation();
    QTE_LoadMRU();
    // Documents find their plug-ins through the host once the initialization thread has loaded them.
    QTE_InstallPluginServices();
}

void QTE_Shutdown()
{
    AsyncTexLoader_Stop();
    QTE_FreeQuickSerializer();
    QTE_FreeGameConfigs();
    QTE_FS_Shutdown();
    QTE_ShutdownTools();
    // Before the plug-ins whose tables the plug-in serializers point to are unloaded.
    QTE_FreeSerializers();
    BrGuiShutdown();
    // No serializer points into a plug-in's library any more.
    QTE_UnloadAllPlugins();
    // The loader has stopped; the image library is still bound.
    DevTex_Shutdown();
    // No document is left to point at a class.
    QTE_FreeGameClassesLoaders();
    // The forms go after the chain; their pictures belong to the image library.
    QTE_FreeFormPictures();
    QTE_ShutdownPictavo();
    // Options, then the hotkey tree after them.
    QTE_SaveOptions(true);
    QTE_FreeHotkeyTree();
    QTE_SaveMRU();
    // Writes vars.cfg with every variable that still exists.
    ConShutdown();
    QTE_ShutdownSound();
}
