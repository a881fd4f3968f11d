#include "plugin_host/PluginLoader.h"

#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/PromptService.h"
#include "document/GuiThreadCalls.h"
#include "engine/GLContext.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/GameSimPlugin.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginConfigFile.h"
#include "plugin_host/PluginHostShell.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginMenuItems.h"
#include "plugin_host/RePlugin.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <glob.h>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
template <typename F> F Lookup(void* module, const char* name)
{
    return reinterpret_cast<F>(QTE_FindPluginEntry(module, name));
}

std::string ProgramPath(const char* path)
{
    return path[0] == '/' ? std::string(path) : QTE_AppFilePath(path);
}

void ShowLoadingInSplash(const char* path)
{
    char text[512];
    snprintf(text, sizeof(text), "Загружаю плагин: %s", path);
    QTE_PostToGuiThread([line = std::string(text)] { QTE_GetPluginHostShell().SplashStatus(line.c_str()); });
}

// The plug-in declared a capability without its entry point, or handed out no table for it.
void ReportNoDrawingInterface(const char* path)
{
    QTE_Printf("QTE_LoadPlugin(): плагин %s сообщил о способности рисовать обьекты, однако не "
               "предоставил интерфейса для отрисовки!",
               path);
}

void ReportNoTextureEntry(const char* path)
{
    QTE_Printf("QTE_LoadPlugin(): плагин %s сообщил о способности загружать текстуры, однако точка "
               "входа в Plugin_LoadTextureImages не найдена!\n",
               path);
}

// The entry points the declared capabilities need.
struct CapabilityEntries
{
    Plugin_ExchangeReIfacesFn exchangeRe = nullptr;
    Plugin_LoadTextureImagesFn loadTextures = nullptr;
    Plugin_ExchangeGSIfacesFn exchangeGs = nullptr;
};

// The entry of a declared capability into entry; false, with the capability's message, when it is
// missing. True for a capability not declared.
template <typename F>
bool Require(void* module, bool declared, const char* name, F& entry, void (*report)(const char*),
             const char* path)
{
    if (!declared)
        return true;
    entry = Lookup<F>(module, name);
    if (!entry)
        report(path);
    return entry != nullptr;
}

// False, with the message of the first one missing, when the plug-in cannot keep its word.
bool LookUpCapabilityEntries(void* module, int32_t caps, const char* path, CapabilityEntries& entries)
{
    if (!Require(module, caps & QTE_PLUGIN_CAP_RENDER_ENGINE, "Plugin_ExchangeReIfaces", entries.exchangeRe,
                 ReportNoDrawingInterface, path) ||
        !Require(module, caps & QTE_PLUGIN_CAP_TEXTURE_LOADER, "Plugin_LoadTextureImages",
                 entries.loadTextures, ReportNoTextureEntry, path) ||
        !Require(module, caps & QTE_PLUGIN_CAP_GAME_SIMULATION, "Plugin_ExchangeGSIfaces", entries.exchangeGs,
                 ReportNoDrawingInterface, path))
        return false;
    // One record is either the render-engine wrapper or the game-simulation one, and every list must
    // hold the plug-in's one live record.
    if ((caps & QTE_PLUGIN_CAP_RENDER_ENGINE) && (caps & QTE_PLUGIN_CAP_GAME_SIMULATION))
    {
        QTE_Printf("QTE_LoadPlugin(): плагин %s сообщил о способности и рисовать обьекты, и моделировать "
                   "игру; такой плагин не поддерживается!\n",
                   path);
        return false;
    }
    return true;
}

// The plug-in's one record: the render-engine or game-simulation wrapper over the table the plug-in
// hands out, or a plain record. Null when the plug-in hands out no table.
QTE_BasicPlugin* MakeRecord(const CapabilityEntries& entries, const char* path)
{
    QTE_BasicPlugin* record = nullptr;
    if (entries.exchangeRe)
    {
        ReEngineInterface* engine = nullptr;
        entries.exchangeRe(&engine, &g_PluginApi.reHost);
        record = engine ? new QTE_RePlugin(engine) : nullptr;
    }
    else if (entries.exchangeGs)
    {
        GsEngineInterface* engine = nullptr;
        entries.exchangeGs(&engine, &g_PluginApi.reHost.gsHost);
        record = engine ? new QTE_GameSimPlugin(engine) : nullptr;
    }
    else
        record = new QTE_BasicPlugin;
    if (!record)
        ReportNoDrawingInterface(path);
    return record;
}

void Register(QTE_BasicPlugin* record)
{
    const int32_t caps = record->m_iCaps;
    if (caps & QTE_PLUGIN_CAP_RENDER_ENGINE)
        g_RenderPlugins.push_back(record);
    if (caps & QTE_PLUGIN_CAP_TEXTURE_LOADER)
        g_TexturePlugins.push_back(record);
    if (caps & QTE_PLUGIN_CAP_SAVES_MAPS)
    {
        QTE_AddExportMenuItem(record);
        g_ExportPlugins.push_back(record);
    }
    if (caps & QTE_PLUGIN_CAP_LOADS_MAPS)
    {
        QTE_AddImportMenuItem(record);
        g_ImportPlugins.push_back(record);
    }
    if (caps & QTE_PLUGIN_CAP_GAME_SIMULATION)
        g_GameSimPlugins.push_back(record);
    g_AllPlugins.push_back(record);
}

// From Plugin_Init to the end of the registration: the library, initialized, with the textures
// browser's view current. Nothing is registered before every check has passed, so a dropped plug-in
// leaves nothing behind that points into its library.
void InitAndRegister(void* module, int32_t caps, Plugin_InitFn init, Plugin_UIDFn uid,
                     Plugin_DescriptionFn description, const char* path)
{
    init(&g_PluginApi);
    CapabilityEntries entries;
    QTE_BasicPlugin* record = nullptr;
    if (LookUpCapabilityEntries(module, caps, path, entries))
        record = MakeRecord(entries, path);
    if (!record)
    {
        dlclose(module);
        return;
    }
    record->m_hModule = module;
    record->m_iCaps = caps;
    record->m_uUID = uid();
    QTE_ReadPluginText(description, record->m_szDescription, "Плагин-анонимус");
    record->m_pfnLoadTextureImages = entries.loadTextures;
    Register(record);
}
} // namespace

void QTE_LoadAllPlugins()
{
    QTE_FillPluginApi();
    QTE_LoadPluginsMatching("plugins/*.so");
}

int QTE_LoadPluginsMatching(const char* pattern)
{
    glob_t found = {};
    const int result = glob(ProgramPath(pattern).c_str(), GLOB_NOSORT, nullptr, &found);
    std::vector<std::string> names;
    if (result == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i)
        {
            const char* slash = strrchr(found.gl_pathv[i], '/');
            names.emplace_back(slash ? slash + 1 : found.gl_pathv[i]);
        }
    globfree(&found);
    if (names.empty())
        return -1;

    // Byte order, whatever the user's collation: the same load order, and the same winner of two
    // plug-ins with one file mask, on every machine.
    std::sort(names.begin(), names.end());
    const char* slash = strrchr(pattern, '/');
    const std::string folder(pattern, slash ? slash + 1 - pattern : 0);
    for (const std::string& name : names)
        if (name[0] != '.')
            QTE_LoadPlugin((folder + name).c_str());
    return 0;
}

namespace
{
// Written by the initialization thread while it loads, read on the GUI thread after the hand-over.
std::mutex g_ProblemsLock;
std::vector<std::string> g_LoadProblems;

void AddLoadProblem(std::string line)
{
    const std::lock_guard<std::mutex> lock(g_ProblemsLock);
    g_LoadProblems.push_back(std::move(line));
}
} // namespace

std::vector<std::string> QTE_TakePluginLoadProblems()
{
    const std::lock_guard<std::mutex> lock(g_ProblemsLock);
    return std::exchange(g_LoadProblems, {});
}

void QTE_LoadPlugin(const char* path)
{
    void* module = dlopen(ProgramPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    // Why the library could not be loaded, before any other call of the dynamic loader replaces it.
    const char* refusal = module ? nullptr : dlerror();
    const std::string reason = refusal ? refusal : "";
    auto caps = Lookup<Plugin_CapsFn>(module, "Plugin_Caps");
    auto init = Lookup<Plugin_InitFn>(module, "Plugin_Init");
    auto description = Lookup<Plugin_DescriptionFn>(module, "Plugin_Description");
    auto copyApi = Lookup<Plugin_CopyApiFn>(module, "Plugin_CopyApi");
    ShowLoadingInSplash(path);
    auto uid = Lookup<Plugin_UIDFn>(module, "Plugin_UID");
    if (!caps || !init || !uid)
    {
        if (caps || init || uid)
        {
            QTE_Printf("QTE_LoadPlugin(): не завершенный плагин %s!\n", path);
            AddLoadProblem(std::string("Плагин не загружен, в нем нет всех точек входа: ") + path);
        }
        else
        {
            QTE_Printf("QTE_LoadPlugin(): плохой плагин %s!\n", path);
            AddLoadProblem(std::string("Плагин не загружен: ") + path +
                           (module ? ", в нем нет точек входа плагина" : "\n  " + reason));
        }
        if (module)
            dlclose(module);
        return;
    }

    const int32_t capsBits = caps();
    if (copyApi)
        copyApi(&g_PluginApi);
    // The plug-in may make GL objects in its start-up; they live in the shared lists. Under EGL the
    // view is current on one thread at a time, so it is released again on every way out.
    qe_gl_context_descriptor_s* view = QTE_GetPluginHostShell().TexturesBrowserView();
    const bool viewCurrent = view && qe_gl_make_current(view);
    InitAndRegister(module, capsBits, init, uid, description, path);
    if (viewCurrent)
        qe_gl_release_current();
}

void QTE_UnloadAllPlugins()
{
    for (QTE_BasicPlugin* plugin : g_AllPlugins)
    {
        if (auto shutdown = Lookup<Plugin_ShutdownFn>(plugin->m_hModule, "Plugin_Shutdown"))
            shutdown();
        delete plugin;
    }
    // Nothing may reach the released libraries through a list afterwards.
    for (TPluginList* list : {&g_TexturePlugins, &g_ExportPlugins, &g_ImportPlugins, &g_RenderPlugins,
                              &g_GameSimPlugins, &g_AllPlugins})
        list->clear();
}

bool QTE_ConfigurePlugin(QTE_BasicPlugin* plugin, bool* storedChange)
{
    if (storedChange)
        *storedChange = false;
    if (auto config = Lookup<Plugin_ConfigFn>(plugin->m_hModule, "Plugin_Config"))
    {
        const uint32_t changesBefore = QTE_PluginConfigChanges();
        config(&g_PluginApi);
        if (storedChange)
            *storedChange = QTE_PluginConfigChanges() != changesBefore;
        return true;
    }
    QTE_GetPromptService().ShowMessage("Этот плагин не имеет настроек", "Сообщение",
                                       QTE_PromptService::ICON_INFORMATION);
    return false;
}
