/*
 * Loads plug-in shared objects into the test process and answers their host API calls with
 * recording doubles. The constructor fills the API table, mostly with the Host* functions here,
 * and points g_current at the host. It then redirects the program folder to the host's files,
 * which hold an empty archive, starts the file system and installs a settings shell; the
 * destructor undoes these steps in reverse. The callbacks write what a plug-in asked for into the
 * current host's public records and answer from the test's settings, such as dialog and table
 * answers, camera, view state and texture colours.
 */
#include "tests/support/PluginTestHost.h"
#include "BuildPaths.h"

#include "engine/GLEntryPoints.h"

#include "core/AppFiles.h"
#include "core/FileSystem.h"
#include "core/PictavoBinding.h"
#include "core/common/BoundedCopy.h"
#include "document/GameConfig.h"
#include "plugin_host/DialogSlots.h"
#include "plugin_host/GameConfigSlots.h"
#include "plugin_host/PluginConfigFile.h"
#include "plugin_host/PluginHostShell.h"
#include "plugins/plugin_api/HostMessageBox.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/PakBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <strings.h>

namespace
{
// The one host the callbacks serve. Constructing another host replaces it, and any host's
// destructor clears it.
PluginTestHost* g_current = nullptr;

std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // The first vsnprintf, given a null buffer, only measures the text, using a copy because a
    // va_list can be walked once. A negative result (a bad format) gives empty text.
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    // size() + 1 lets vsnprintf write its terminator into the slot std::string keeps past the last
    // character.
    vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void HostPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    // Prints made while no host is current are dropped.
    if (g_current)
        g_current->prints.push_back(text);
}

void HostProgressBegin(const char* caption, int32_t total)
{
    if (!g_current)
        return;
    g_current->progress.caption = caption;
    g_current->progress.total = total;
    // Begins and ends are counted separately from the steps, so a test can check they balance.
    ++g_current->progress.begins;
}

void HostProgressStep(int32_t n)
{
    if (g_current)
        g_current->progress.steps.push_back(n);
}

void HostProgressEnd()
{
    if (g_current)
        ++g_current->progress.ends;
}

PictavoImage* HostLoadImage(const char* name, const void* data, int32_t size)
{
    if (!g_current)
        return nullptr;
    std::string bytes;
    // The data is copied into the record; null data or a size of 0 or less records empty bytes.
    if (data && size > 0)
        bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    // With imageLibrary set, the real loader decodes the data; otherwise the image is a blank one
    // from MakeImage, owned by the host.
    PictavoImage* image = g_current->imageLibrary ? QTE_LoadImage(name, data, size) : g_current->MakeImage();
    g_current->images.push_back({name ? name : "", bytes, image});
    return image;
}

void HostFreeImage(PictavoImage* image)
{
    if (!g_current)
        return;
    // Every free is recorded, but only library images go to QTE_FreeImage, since blank ones live
    // in m_images.
    g_current->freedImages.push_back(image);
    if (g_current->imageLibrary)
        QTE_FreeImage(image);
}

// A new array of 256-byte names (given back with pApi_Free) holding the texts.
qte_list_name_t* NameArray(const std::vector<std::string>& texts)
{
    auto* names = static_cast<qte_list_name_t*>(calloc(texts.size() + 1, sizeof(qte_list_name_t)));
    for (size_t i = 0; i < texts.size(); ++i)
        QTE_BoundedCopy(names[i], sizeof(names[i]), texts[i].c_str());
    return names;
}

// The list dialog closed as the test answers: the answer, or what it opened with, each name once
// whatever its letter case.
void HostSelectList(int32_t slot, qte_select_list_request_s* request)
{
    // The dialog is recorded with its inputs before any answer is chosen, so a test sees what it
    // was opened with.
    PluginTestHost::Dialog dialog;
    dialog.slot = slot;
    dialog.caption = request->caption ? request->caption : "";
    dialog.prompt = request->prompt ? request->prompt : "";
    for (int32_t i = 0; request->initialNames && i < request->initialCount; ++i)
        dialog.initial.push_back(request->initialNames[i]);
    dialog.filterPattern = request->filter.pattern;
    dialog.filterDescription = request->filter.description;
    g_current->dialogs.push_back(dialog);

    std::vector<std::string> names;
    // The answer is dialogAnswer when set, else the initial names. Later repeats are dropped
    // whatever their case, keeping the first spelling: {"Maps", "maps", "x"} gives {"Maps", "x"}.
    for (const std::string& name : g_current->dialogAnswer.value_or(dialog.initial))
    {
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& kept)
                         { return strcasecmp(kept.c_str(), name.c_str()) == 0; }))
            names.push_back(name);
    }
    // The names are calloc'd, to be given back through pApi_Free.
    request->names = NameArray(names);
    request->nameCount = static_cast<int32_t>(names.size());
}

void HostSelectDirectories(qte_select_list_request_s* request)
{
    // Slot 0 marks a directory list and slot 1 a file list in the recorded dialog.
    HostSelectList(0, request);
}

void HostSelectFiles(qte_select_list_request_s* request)
{
    HostSelectList(1, request);
}

int32_t HostSelectFilesCategorized(qte_select_categorized_request_s* request)
{
    PluginTestHost::Dialog dialog;
    // Slot 22 marks the categorized dialog among the recorded ones.
    dialog.slot = 22;
    dialog.caption = request->caption;
    dialog.prompt = request->prompt;
    for (const qte_plugin_cfg_entry_s* entry : request->config->entries)
    {
        dialog.initial.push_back(entry->path);
        dialog.initialConfigs.push_back(entry->gameConfig);
    }
    dialog.filterPattern = request->filter.pattern;
    dialog.filterDescription = request->filter.description;
    dialog.folders = request->folders;
    g_current->dialogs.push_back(dialog);
    // Only a set tableAnswer replaces the configuration's entries; otherwise they are left as the
    // plug-in passed them.
    if (g_current->tableAnswer)
    {
        QTE_ClearPluginCfgEntries(request->config);
        for (const auto& [path, gameConfig] : *g_current->tableAnswer)
            QTE_AddPluginCfgEntry(request->config, path.c_str(), gameConfig);
    }
    // The answer is the entry count plus one, counted after any replacement: 3 entries give 4.
    return static_cast<int32_t>(request->config->entries.count) + 1;
}

con_cmd_s* HostRegisterCommand(const char* name, const char* description, void (*handler)())
{
    if (g_current)
        g_current->commands.push_back({name, description ? description : "", handler});
    // Always null, since the host makes no command record of its own.
    return nullptr;
}

const re_camera_s* HostGetCamera()
{
    // Points into the host's optional camera, so the pointer holds only while that camera stays
    // set.
    return g_current && g_current->camera ? &*g_current->camera : nullptr;
}

void HostGetViewState(float* frameTime, float* time)
{
    // Without a view state the outputs are left untouched.
    if (!g_current || !g_current->viewState)
        return;
    *frameTime = g_current->viewState->first;
    *time = g_current->viewState->second;
}

int32_t HostGetRenderMode()
{
    // With no host the render mode is 1.
    return g_current ? g_current->renderMode : 1;
}

void HostLoadTexture(qte_texture_s* texture)
{
    if (!g_current)
        return;
    // The name is recorded before the texture is made, so requests are listed in call order.
    g_current->loadedTextures.emplace_back(texture->name);
    PictavoImage* image = g_current->MakeImage();
    // The colour is the texture's own from textureColours, else textureColour. Its 4 bytes repeat
    // over every pixel, so a 2 × 2 texture gets 16 bytes.
    const std::vector<uint8_t> pixels = [&]
    {
        const auto own = g_current->textureColours.find(texture->name);
        const uint8_t* colour =
            own != g_current->textureColours.end() ? own->second.data() : g_current->textureColour;
        std::vector<uint8_t> all(static_cast<size_t>(g_current->textureWidth) *
                                 static_cast<size_t>(g_current->textureHeight) * 4);
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = colour[i % 4];
        return all;
    }();
    // Needs a current GL context, since the texture is made at once.
    glGenTextures(1, &image->texture);
    glBindTexture(GL_TEXTURE_2D, image->texture);
    // Nearest filtering keeps every sampled texel exactly the fill colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, g_current->textureWidth, g_current->textureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    // The texture and picture sizes are the same, so no part of the texture is padding.
    image->textureWidth = image->pictureWidth = g_current->textureWidth;
    image->textureHeight = image->pictureHeight = g_current->textureHeight;
    image->internalFormat = GL_RGBA;
    texture->image = image;
}

MiniVector<qte_textures_category_s*>* HostGetDocumentWads(void*)
{
    return g_current ? &g_current->documentWads : nullptr;
}

// The settings window, open on the test's current configuration: the host's answer to which
// configuration is current.
struct SettingsOnCurrentConfig : QTE_PluginHostShell
{
    bool IsSettingsWindowVisible() const override { return true; }
    int SettingsGameConfigIndex() const override
    {
        // Gives the index of the test's configuration in g_GameConfigs, or -1 when it is absent or
        // no host is current.
        for (uint32_t i = 0; g_current && i < g_GameConfigs.count; ++i)
            if (g_GameConfigs[i] == g_current->gameConfig)
                return static_cast<int>(i);
        return -1;
    }
};
SettingsOnCurrentConfig g_settings;
} // namespace

LoadedPlugin::~LoadedPlugin()
{
    // Plugin_Shutdown runs, when exported, before the library is closed.
    if (auto shutdown = Export<Plugin_ShutdownFn>("Plugin_Shutdown"))
        shutdown();
    dlclose(m_handle);
}

void* LoadedPlugin::Find(const char* name) const
{
    return dlsym(m_handle, name);
}

SerializerInterface* LoadedPlugin::GetSI() const
{
    // Gives null when the plug-in does not export Plugin_GetSI; otherwise the plug-in fills in the
    // table pointer.
    auto getSI = Export<Plugin_GetSIFn>("Plugin_GetSI");
    if (!getSI)
        return nullptr;
    SerializerInterface* table = nullptr;
    getSI(&table);
    return table;
}

PluginTestHost::PluginTestHost()
{
    m_api.pApi_SelectDirectories = HostSelectDirectories;
    m_api.pApi_SelectFiles = HostSelectFiles;
    m_api.pApi_Free = QTE_pApi_Free;
    m_api.pApi_WriteConfig = QTE_pApi_WriteConfig;
    m_api.pApi_ReadConfig = QTE_pApi_ReadConfig;
    m_api.pApi_FreeConfig = QTE_pApi_FreeConfig;
    m_api.pApi_GetConfigStrings = QTE_pApi_GetConfigStrings;
    m_api.pApi_GetCurrentGameConfig = QTE_pApi_GetCurrentGameConfig;
    m_api.pApi_LoadImage = HostLoadImage;
    m_api.pApi_FreeImage = HostFreeImage;
    m_api.pApi_Print = HostPrint;
    m_api.pApi_ProgressBegin = HostProgressBegin;
    m_api.pApi_ProgressStep = HostProgressStep;
    m_api.pApi_ProgressEnd = HostProgressEnd;
    m_api.pApi_ReadFile = QTE_FS_LoadFile;
    m_api.pApi_FreeFile = QTE_FS_FreeFile;
    m_api.pApi_SelectFilesCategorized = HostSelectFilesCategorized;
    m_api.pApi_IsGameConfigEditing = QTE_pApi_IsGameConfigEditing;
    m_api.pApi_GetDocumentWads = HostGetDocumentWads;
    m_api.pApi_RegisterCommand = HostRegisterCommand;
    m_api.reHost.reHost_GetCamera = HostGetCamera;
    m_api.reHost.reHost_GetViewState = HostGetViewState;
    m_api.reHost.reHost_GetRenderMode = HostGetRenderMode;
    m_api.reHost.reHost_LoadTexture = HostLoadTexture;
    m_api.reHost.gsHost.reHost_Print = HostPrint;
    // The callbacks record into this host from here on.
    g_current = this;
    // The configuration files are the host's own, read through the file system over the program
    // folder, which needs its archive.
    m_previousAppDirectory = QTE_GetAppDirectory();
    // The previous folder is saved first so the destructor can restore it. The empty archive is
    // written before QTE_FS_Init, so the file system finds it at start.
    QTE_SetAppDirectory(files.path());
    files.write("zzzeditor.pak", PakBuilder().build());
    QTE_FS_Init();
    QTE_SetPluginHostShell(&g_settings);
}

PluginTestHost::~PluginTestHost()
{
    // Teardown runs in the reverse order of the constructor's setup.
    QTE_SetPluginHostShell(nullptr);
    QTE_FS_Shutdown();
    QTE_SetAppDirectory(m_previousAppDirectory);
    // g_GameConfigs is cleared before the owned configurations are deleted, so the global list
    // never holds a deleted record.
    g_bGameConfigEditing = false;
    g_GameConfigs.clear();
    for (const qte_game_cfg_s* config : m_gameConfigs)
        delete config;
    g_current = nullptr;
}

const qte_game_cfg_s* PluginTestHost::AddGameConfig(const std::string& fileName)
{
    auto* config = new qte_game_cfg_s{};
    QTE_BoundedCopy(config->m_szOriginalFileName, sizeof(config->m_szOriginalFileName), fileName.c_str());
    // Each configuration goes into the global list the host reads and into m_gameConfigs, which
    // the destructor deletes.
    g_GameConfigs.push_back(config);
    m_gameConfigs.push_back(config);
    return config;
}

PictavoImage* PluginTestHost::MakeImage()
{
    return &m_images.emplace_back();
}

std::unique_ptr<LoadedPlugin> PluginTestHost::Load(const char* name)
{
    // The path is built from the build's program folder: Load("x") opens <program
    // dir>/plugins/x.so.
    std::string path = std::string(QTE_PROGRAM_DIR) + "/plugins/" + name + ".so";
    // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps the
    // plug-in's symbols out of the global scope.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        // A load failure is a non-fatal test failure, and the caller gets null.
        ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
        return nullptr;
    }
    // The handle is wrapped at once, so the destructor's shutdown and dlclose run on every later
    // return.
    std::unique_ptr<LoadedPlugin> plugin(new LoadedPlugin(handle));
    // Each export is optional and called only when present, in this order: caps, CopyApi, Init,
    // UID, description, short name. CopyApi gets the API table before Init.
    if (auto caps = plugin->Export<Plugin_CapsFn>("Plugin_Caps"))
        plugin->caps = caps();
    if (auto copyApi = plugin->Export<Plugin_CopyApiFn>("Plugin_CopyApi"))
        copyApi(&m_api);
    if (auto init = plugin->Export<Plugin_InitFn>("Plugin_Init"))
        init(&m_api);
    if (auto uid = plugin->Export<Plugin_UIDFn>("Plugin_UID"))
        plugin->uid = uid();
    char text[QTE_PLUGIN_TEXT_SIZE] = {};
    if (auto description = plugin->Export<Plugin_DescriptionFn>("Plugin_Description"))
    {
        description(text);
        plugin->description = text;
    }
    if (auto shortName = plugin->Export<Plugin_GetShortFormatNameFn>("Plugin_GetShortFormatName"))
    {
        // The buffer is cleared again, so the short name cannot inherit the tail of a longer
        // description.
        memset(text, 0, sizeof(text));
        shortName(text);
        plugin->shortFormatName = text;
    }
    return plugin;
}

// Compares the images given and freed as sorted lists, so each image must be freed exactly as many
// times as it was given. An image freed twice or never, or a freed pointer that was never given,
// fails.
bool PluginTestHost::EveryImageGivenBackOnce() const
{
    std::vector<PictavoImage*> given;
    for (const ImageRequest& request : images)
        given.push_back(request.image);
    std::vector<PictavoImage*> back = freedImages;
    std::sort(given.begin(), given.end());
    std::sort(back.begin(), back.end());
    return given == back;
}

std::string PluginTestHost::AllPrints() const
{
    std::string all;
    // Lines are joined with nothing between them, so a test matches text across prints as written.
    for (const std::string& line : prints)
        all += line;
    return all;
}

// Clears only the records. Answers, colours, camera and configurations stay, and blank images in
// m_images are kept.
void PluginTestHost::ClearRecords()
{
    prints.clear();
    progress = {};
    messageBoxes.clear();
    images.clear();
    freedImages.clear();
    dialogs.clear();
    commands.clear();
    loadedTextures.clear();
}
