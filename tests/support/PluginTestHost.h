#pragma once

#include "core/common/MiniVector.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/PluginApi.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/support/TempDir.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SerializerInterface;
struct qte_textures_category_s;

// One plug-in library loaded from the program folder's plugins/ as the editor's loader does it
// (dlopen, RTLD_NOW | RTLD_LOCAL); at destruction its Plugin_Shutdown runs, when it has one, and it is
// unloaded.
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
// the image library, shows as message boxes and asks of the list dialogs; the test sets the game
// configurations and the current one, the dialogs' answers, the document's texture categories and the
// files pApi_ReadFile finds. The configuration slots are the program's own (plugin_host), over a
// temporary folder that is the program folder while the host lives, the host's configurations in the
// program's list and the settings window open on the current one; the editing flag is the program's
// g_bGameConfigEditing, put back to clear at the end. One host exists at a time; the process's
// QTE_HostMessageBox reaches it.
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
    struct ImageRequest
    {
        std::string name;
        std::string bytes;   // empty when the plug-in passed no data
        PictavoImage* image; // what the host answered: the image library's, or a zeroed record of its own
    };
    // A list dialog a plug-in asked for.
    struct Dialog
    {
        int32_t slot = 0; // 0 folders, 1 files, 22 the per-configuration table
        std::string caption;
        std::string prompt;
        std::vector<std::string> initial;                  // the names, or the table's paths, it opened with
        std::vector<const qte_game_cfg_s*> initialConfigs; // the table's configurations
        std::string filterPattern;
        std::string filterDescription;
        int32_t folders = 0; // the table's mode
    };

    std::vector<std::string> prints;
    Progress progress;
    RecordedPrompts prompts;
    std::vector<RecordedPrompts::Message>& messageBoxes = prompts.boxes;
    std::vector<ImageRequest> images;
    // Set by the test while the image library is bound (ImageLibraryScope): pApi_LoadImage and
    // pApi_FreeImage are the library's. Otherwise the host answers with zeroed records of its own.
    bool imageLibrary = false;
    // The images given back through pApi_FreeImage, in order.
    std::vector<PictavoImage*> freedImages;
    // True when every image the host gave out came back through pApi_FreeImage once.
    bool EveryImageGivenBackOnce() const;
    std::vector<Dialog> dialogs;
    // A console command a plug-in registered.
    struct Command
    {
        std::string name;
        std::string description;
        void (*handler)();
    };
    std::vector<Command> commands;
    // The names reHost_LoadTexture was asked for.
    std::vector<std::string> loadedTextures;

    // Everything printed, joined.
    std::string AllPrints() const;
    // Forgets what was recorded.
    void ClearRecords();

    // Set by the test: the current configuration, one of AddGameConfig's or null.
    const qte_game_cfg_s* gameConfig = nullptr;
    // What the list dialogs return when closed; without an answer they return the list they opened with.
    std::optional<std::vector<std::string>> dialogAnswer;
    // The rows the per-configuration table is left with; without them it keeps the entries.
    std::optional<std::vector<std::pair<std::string, const qte_game_cfg_s*>>> tableAnswer;
    MiniVector<qte_textures_category_s*> documentWads;

    // The render host's answers. Without a camera there is no active view; without a view state
    // reHost_GetViewState writes nothing.
    std::optional<re_camera_s> camera;
    std::optional<std::pair<float, float>> viewState; // frame interval, time
    int32_t renderMode = 1;
    // reHost_LoadTexture makes a texture of this size filled with this colour (R, G, B, A) in the
    // current GL context, and an image record of the host's for it.
    int32_t textureWidth = 16;
    int32_t textureHeight = 16;
    uint8_t textureColour[4] = {255, 255, 255, 255};
    // Names given a colour of their own (R, G, B, A) instead.
    std::map<std::string, std::array<uint8_t, 4>> textureColours;
    // The program folder: pApi_ReadFile and the configuration-file calls read names below it; the
    // latter also write there.
    TempDir files;

    // A game configuration of the program's list, named by its file name; kept as long as the host.
    const qte_game_cfg_s* AddGameConfig(const std::string& fileName);

    // A zeroed image record of the host's, kept as long as the host.
    PictavoImage* MakeImage();

private:
    PluginApi m_api{};
    std::string m_previousAppDirectory;
    std::vector<const qte_game_cfg_s*> m_gameConfigs;
    std::deque<PictavoImage> m_images;
};
