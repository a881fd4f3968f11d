#pragma once

#include "plugin_host/GameSimPlugin.h"
#include "plugin_host/PluginHostShell.h"
#include "plugin_host/RePlugin.h"
#include "plugins/plugin_api/EntityRenderRecord.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct qte_textures_category_s;

// One call of the recording plug-in: its slot, its arguments as text and the EGL context current on the
// calling thread inside the slot.
struct RecordedCall
{
    std::string slot;
    std::string arguments;
    void* context;
};

// The recording plug-in opened for a test, with the records the loader makes of it: a render-engine
// record that also loads textures, and a game-simulation record. Every call of its tables is recorded.
// The host table is filled and the plug-in wrappers installed for the document layer and the loader.
class RecordingPlugins
{
public:
    RecordingPlugins();
    ~RecordingPlugins();
    RecordingPlugins(const RecordingPlugins&) = delete;
    RecordingPlugins& operator=(const RecordingPlugins&) = delete;

    // What Plugin_GetTexCatList answers from now on; the test keeps the categories alive.
    void SetCategories(qte_textures_category_s** categories, int count);

    // The camera and view state the plug-in read from the host at its last frame start; false when the
    // host had no camera for it.
    bool FrameView(re_camera_s& camera, float& frameTime, float& clock) const;

    // The bytes LoadFile answers from now on, for every name.
    void SetFile(const std::string& bytes);
    // The paths ListModels answers from now on, and ListFiles those that end as its pattern ("*.wav").
    void SetListedPaths(const std::vector<std::string>& paths);
    // The record the plug-in was given at its last DrawEntity.
    qte_entity_render_s LastEntity() const;

    std::vector<RecordedCall> Calls() const;
    // The slot names in call order.
    std::vector<std::string> Slots() const;
    // The recorded calls of one slot.
    std::vector<RecordedCall> CallsOf(const std::string& slot) const;
    void Forget();

    std::unique_ptr<QTE_RePlugin> render;
    std::unique_ptr<QTE_GameSimPlugin> simulation;

private:
    static void Observe(const char* slot, const char* arguments);

    void* m_hLibrary;
    mutable std::mutex m_lock;
    std::vector<RecordedCall> m_calls;
    std::string m_file;
    std::vector<std::string> m_listedPaths;
    std::vector<const char*> m_listedPathTexts;
};

// A texture plug-in record of the bare plug-in, which lacks Plugin_GetTexCatList.
std::unique_ptr<QTE_BasicPlugin> OpenBareTexturePlugin();

// The windows as a test sets them: the textures browser's view and whether the main window is open.
struct WindowsShell : QTE_PluginHostShell
{
    qe_gl_context_descriptor_s* texturesBrowserView = nullptr;
    bool mainWindowOpen = true;

    WindowsShell() { QTE_SetPluginHostShell(this); }
    ~WindowsShell() override { QTE_SetPluginHostShell(nullptr); }
    qe_gl_context_descriptor_s* TexturesBrowserView() const override { return texturesBrowserView; }
    bool IsMainWindowOpen() const override { return mainWindowOpen; }
};
