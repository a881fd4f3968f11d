#pragma once

#include "core/common/MiniVector.h"
#include "plugins/plugin_api/PluginApi.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

struct SerializerInterface;
struct qte_textures_category_s;

// One plug-in library loaded from the program folder's plugins/ as the editor's loader does it
// (dlopen, RTLD_NOW | RTLD_LOCAL), unloaded at destruction.
class LoadedPlugin
{
public:
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    // An export by name, or null.
    void* Find(const char* name) const;
    template <typename F> F Export(const char* name) const { return reinterpret_cast<F>(Find(name)); }

    // What the loader reads at start-up.
    int32_t caps = 0;
    uint32_t uid = 0;
    std::string description;
    std::string shortFormatName; // empty when the plug-in has no such export

    // Plugin_GetSI's table; null when the plug-in does not export it.
    SerializerInterface* GetSI() const;

private:
    friend class PluginTestHost;
    explicit LoadedPlugin(void* handle) : m_handle(handle) {}
    void* m_handle;
};

// A host for plug-in tests: its PluginApi records what a plug-in prints, reports as progress, asks of
// the image library and shows as message boxes; the test sets the current game configuration, the
// document's texture categories and the files pApi_ReadFile finds (in a temporary folder). One host
// exists at a time; the process's QTE_HostMessageBox reaches it.
class PluginTestHost
{
public:
    PluginTestHost();
    ~PluginTestHost();
    PluginTestHost(const PluginTestHost&) = delete;
    PluginTestHost& operator=(const PluginTestHost&) = delete;

    // Loads plugins/<name>.so and runs Plugin_Caps, Plugin_CopyApi, Plugin_Init, Plugin_UID,
    // Plugin_Description and Plugin_GetShortFormatName as the loader does; null (with a gtest
    // failure) when it cannot be loaded.
    std::unique_ptr<LoadedPlugin> Load(const char* name);

    PluginApi* api() { return &m_api; }

    struct Progress
    {
        std::string caption;
        int32_t total = 0;
        std::vector<int32_t> steps;
        int begins = 0;
        int ends = 0;
    };
    struct MessageBox
    {
        std::string caption;
        std::string text;
        int32_t icon = 0;
    };
    struct ImageRequest
    {
        std::string name;
        std::string bytes; // empty when the plug-in passed no data
    };

    std::vector<std::string> prints;
    Progress progress;
    std::vector<MessageBox> messageBoxes;
    std::vector<ImageRequest> images;

    // Everything printed, joined.
    std::string AllPrints() const;
    // Forgets what was recorded.
    void ClearRecords();

    // Set by the test.
    const qte_game_cfg_s* gameConfig = nullptr;
    MiniVector<qte_textures_category_s*> documentWads;
    // pApi_ReadFile reads names below this folder.
    TempDir files;

    // The host currently in force; null outside a test that made one.
    static PluginTestHost* Current();
    void RecordMessageBox(const char* caption, const char* text, int32_t icon);

private:
    PluginApi m_api{};
};
