/*
 * Opens the recording test plug-in and builds from it the render-engine and game-simulation
 * records a loader would make. The plug-in reports every slot call back to Observe. The observer
 * is a plain function pointer, so the live instance is reached through g_current, and calls from
 * any thread are appended under m_lock. The setters hand the plug-in pointers into storage this
 * object keeps, and the destructor withdraws those pointers before that storage goes.
 */
#include "tests/plugin_host/RecordingPlugins.h"
#include "BuildPaths.h"

#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginServicesBinding.h"
#include "plugins/plugin_api/PluginExports.h"

#include <EGL/egl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{
// Set by the constructor and cleared by the destructor, so reports reach the one instance alive at
// the time.
RecordingPlugins* g_current = nullptr;

template <typename Function> Function Entry(void* library, const char* name)
{
    // A missing symbol fails the test and answers a null pointer.
    auto entry = reinterpret_cast<Function>(dlsym(library, name));
    EXPECT_NE(entry, nullptr) << name;
    return entry;
}

// Each record holds a reference of its own to the library, as the loader's do.
void* OpenLibrary(const char* path)
{
    // RTLD_NOW resolves every symbol at open, so an unresolved one fails here rather than at a
    // later call.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    return library;
}
} // namespace

RecordingPlugins::RecordingPlugins() : m_hLibrary(OpenLibrary(RECORDING_PLUGIN))
{
    // The host table is filled first, because its render host part is handed to the plug-in in the
    // exchange below.
    QTE_FillPluginApi();
    QTE_InstallPluginServices();
    // g_current is set before the observer is installed, so any call reported from then on finds
    // this instance.
    g_current = this;
    Entry<void (*)(void (*)(const char*, const char*))>(m_hLibrary, "Recording_SetObserver")(Observe);

    ReEngineInterface* engine = nullptr;
    // The plug-in answers its engine table through engine and receives the host's render table.
    Entry<Plugin_ExchangeReIfacesFn>(m_hLibrary, "Plugin_ExchangeReIfaces")(&engine, &g_PluginApi.reHost);
    render = std::make_unique<QTE_RePlugin>(engine);
    // The record holds a second handle of its own to the same library.
    render->m_hModule = OpenLibrary(RECORDING_PLUGIN);
    render->m_iCaps = QTE_PLUGIN_CAP_RENDER_ENGINE | QTE_PLUGIN_CAP_TEXTURE_LOADER;
    render->m_uUID = Entry<Plugin_UIDFn>(m_hLibrary, "Plugin_UID")();
    render->m_pfnLoadTextureImages =
        Entry<Plugin_LoadTextureImagesFn>(m_hLibrary, "Plugin_LoadTextureImages");

    GsEngineInterface* gameEngine = nullptr;
    Entry<Plugin_ExchangeGSIfacesFn>(m_hLibrary, "Plugin_ExchangeGSIfaces")(&gameEngine,
                                                                            &g_PluginApi.reHost.gsHost);
    simulation = std::make_unique<QTE_GameSimPlugin>(gameEngine);
    simulation->m_hModule = OpenLibrary(RECORDING_PLUGIN);
    simulation->m_iCaps = QTE_PLUGIN_CAP_GAME_SIMULATION;
}

RecordingPlugins::~RecordingPlugins()
{
    // The plug-in's pointers into test data are cleared first, while m_file and m_listedPathTexts
    // still exist.
    SetCategories(nullptr, 0);
    Entry<void (*)(const void*, int32_t)>(m_hLibrary, "Recording_SetFile")(nullptr, 0);
    Entry<void (*)(const char* const*, int32_t)>(m_hLibrary, "Recording_SetListedPaths")(nullptr, 0);
    // The observer is removed before g_current is cleared, so no report can reach a null instance.
    Entry<void (*)(void (*)(const char*, const char*))>(m_hLibrary, "Recording_SetObserver")(nullptr);
    // The records are destroyed before this object's own handle is closed; each record holds a
    // handle of its own.
    render.reset();
    simulation.reset();
    dlclose(m_hLibrary);
    g_current = nullptr;
    QTE_UninstallPluginServices();
}

void RecordingPlugins::SetCategories(qte_textures_category_s** categories, int count)
{
    Entry<void (*)(qte_textures_category_s**, int32_t)>(m_hLibrary, "Recording_SetCategories")(categories,
                                                                                               count);
}

void RecordingPlugins::SetFile(const std::string& bytes)
{
    // The bytes are copied into m_file, so the pointer given to the plug-in stays valid until the
    // next call or the destructor.
    m_file = bytes;
    Entry<void (*)(const void*, int32_t)>(m_hLibrary, "Recording_SetFile")(
        m_file.data(), static_cast<int32_t>(m_file.size()));
}

void RecordingPlugins::SetListedPaths(const std::vector<std::string>& paths)
{
    m_listedPaths = paths;
    // Pointers into the old strings are dropped and rebuilt from the new copies, which the plug-in
    // then holds.
    m_listedPathTexts.clear();
    for (const std::string& path : m_listedPaths)
        m_listedPathTexts.push_back(path.c_str());
    Entry<void (*)(const char* const*, int32_t)>(m_hLibrary, "Recording_SetListedPaths")(
        m_listedPathTexts.data(), static_cast<int32_t>(m_listedPathTexts.size()));
}

qte_entity_render_s RecordingPlugins::LastEntity() const
{
    qte_entity_render_s entity;
    // The plug-in fills this local record, which is returned by value.
    Entry<void (*)(qte_entity_render_s*)>(m_hLibrary, "Recording_LastEntity")(&entity);
    return entity;
}

void RecordingPlugins::Observe(const char* slot, const char* arguments)
{
    // Slots may run on another thread, hence the lock; the current context is read on the calling
    // thread.
    std::lock_guard lock(g_current->m_lock);
    g_current->m_calls.push_back({slot, arguments, eglGetCurrentContext()});
}

bool RecordingPlugins::FrameView(re_camera_s& camera, float& frameTime, float& clock) const
{
    return Entry<bool (*)(re_camera_s*, float*, float*)>(m_hLibrary,
                                                         "Recording_FrameView")(&camera, &frameTime, &clock);
}

std::vector<RecordedCall> RecordingPlugins::Calls() const
{
    std::lock_guard lock(m_lock);
    // A copy is returned under the lock, so callers iterate over it without holding the lock.
    return m_calls;
}

std::vector<std::string> RecordingPlugins::Slots() const
{
    std::vector<std::string> names;
    for (const RecordedCall& call : Calls())
        names.push_back(call.slot);
    return names;
}

std::vector<RecordedCall> RecordingPlugins::CallsOf(const std::string& slot) const
{
    std::vector<RecordedCall> calls;
    for (const RecordedCall& call : Calls())
    {
        if (call.slot == slot)
            calls.push_back(call);
    }
    return calls;
}

void RecordingPlugins::Forget()
{
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

std::unique_ptr<QTE_BasicPlugin> OpenBareTexturePlugin()
{
    // The caller owns the record. Only its texture entry is resolved here, since the bare plug-in
    // has no categories entry.
    auto plugin = std::make_unique<QTE_BasicPlugin>();
    plugin->m_hModule = OpenLibrary(BARE_TEXTURE_PLUGIN);
    plugin->m_iCaps = QTE_PLUGIN_CAP_TEXTURE_LOADER;
    plugin->m_pfnLoadTextureImages =
        Entry<Plugin_LoadTextureImagesFn>(plugin->m_hModule, "Plugin_LoadTextureImages");
    return plugin;
}
