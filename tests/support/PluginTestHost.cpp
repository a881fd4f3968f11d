#include "tests/support/PluginTestHost.h"

#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/FileContents.h"
#include "tests/support/PluginConfigFiles.h"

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
PluginTestHost* g_current = nullptr;

std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void HostPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    if (g_current)
        g_current->prints.push_back(text);
}

void HostProgressBegin(const char* caption, int32_t total)
{
    if (!g_current)
        return;
    g_current->progress.caption = caption;
    g_current->progress.total = total;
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
    if (data && size > 0)
        bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    PictavoImage* image = g_current->MakeImage();
    g_current->images.push_back({name ? name : "", bytes, image});
    return image;
}

void HostFreeImage(PictavoImage*) {}

void HostFree(void* memory)
{
    free(memory);
}

const qte_game_cfg_s* HostGetCurrentGameConfig()
{
    return g_current ? g_current->gameConfig : nullptr;
}

char* HostReadFile(const char* name, int32_t* size)
{
    *size = 0;
    if (!g_current)
        return nullptr;
    std::string path = g_current->files.file(name);
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    fclose(file);
    std::string bytes = ReadWholeFile(path);
    char* block = static_cast<char*>(malloc(bytes.size() + 1));
    memcpy(block, bytes.data(), bytes.size());
    block[bytes.size()] = '\0';
    *size = static_cast<int32_t>(bytes.size());
    return block;
}

void HostFreeFile(void* buffer)
{
    free(buffer);
}

bool HostIsGameConfigEditing()
{
    return g_current && g_current->gameConfigEditing;
}

PluginConfigWorld ConfigWorld()
{
    PluginConfigWorld world;
    world.folder = g_current->files.path();
    world.gameConfigs = g_current->gameConfigs();
    world.current = g_current->gameConfig;
    world.editing = g_current->gameConfigEditing;
    world.print = HostPrint;
    return world;
}

qte_plugin_cfg_s* HostReadConfig(const char* fileName)
{
    return TestReadPluginConfig(ConfigWorld(), fileName);
}

int32_t HostWriteConfig(const qte_list_name_t* names, int32_t count, qte_plugin_cfg_s* config)
{
    return TestWritePluginConfig(ConfigWorld(), names, count, config);
}

// The list dialog closed as the test answers: the answer, or what it opened with, each name once
// whatever its letter case.
void HostSelectList(int32_t slot, qte_select_list_request_s* request)
{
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
    for (const std::string& name : g_current->dialogAnswer.value_or(dialog.initial))
    {
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& kept)
                         { return strcasecmp(kept.c_str(), name.c_str()) == 0; }))
            names.push_back(name);
    }
    request->names = TestNameArray(names);
    request->nameCount = static_cast<int32_t>(names.size());
}

void HostSelectDirectories(qte_select_list_request_s* request)
{
    HostSelectList(0, request);
}

void HostSelectFiles(qte_select_list_request_s* request)
{
    HostSelectList(1, request);
}

int32_t HostSelectFilesCategorized(qte_select_categorized_request_s* request)
{
    PluginTestHost::Dialog dialog;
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
    if (g_current->tableAnswer)
        TestReplacePluginConfigEntries(request->config, *g_current->tableAnswer);
    return static_cast<int32_t>(request->config->entries.count) + 1;
}

MiniVector<qte_textures_category_s*>* HostGetDocumentWads(void*)
{
    return g_current ? &g_current->documentWads : nullptr;
}
} // namespace

LoadedPlugin::~LoadedPlugin()
{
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
    m_api.pApi_Free = HostFree;
    m_api.pApi_WriteConfig = HostWriteConfig;
    m_api.pApi_ReadConfig = HostReadConfig;
    m_api.pApi_FreeConfig = TestFreePluginConfig;
    m_api.pApi_GetConfigStrings = TestGetConfigStrings;
    m_api.pApi_GetCurrentGameConfig = HostGetCurrentGameConfig;
    m_api.pApi_LoadImage = HostLoadImage;
    m_api.pApi_FreeImage = HostFreeImage;
    m_api.pApi_Print = HostPrint;
    m_api.pApi_ProgressBegin = HostProgressBegin;
    m_api.pApi_ProgressStep = HostProgressStep;
    m_api.pApi_ProgressEnd = HostProgressEnd;
    m_api.pApi_ReadFile = HostReadFile;
    m_api.pApi_FreeFile = HostFreeFile;
    m_api.pApi_SelectFilesCategorized = HostSelectFilesCategorized;
    m_api.pApi_IsGameConfigEditing = HostIsGameConfigEditing;
    m_api.pApi_GetDocumentWads = HostGetDocumentWads;
    m_api.reHost.gsHost.reHost_Print = HostPrint;
    g_current = this;
}

PluginTestHost::~PluginTestHost()
{
    g_current = nullptr;
}

const qte_game_cfg_s* PluginTestHost::AddGameConfig(const std::string& fileName)
{
    std::array<char, 260>& name = m_gameConfigNames.emplace_back();
    name.fill('\0');
    fileName.copy(name.data(), name.size() - 1);
    m_gameConfigs.push_back(reinterpret_cast<const qte_game_cfg_s*>(name.data()));
    return m_gameConfigs.back();
}

PictavoImage* PluginTestHost::MakeImage()
{
    return &m_images.emplace_back();
}

std::unique_ptr<LoadedPlugin> PluginTestHost::Load(const char* name)
{
    std::string path = std::string(QTE_PROGRAM_DIR) + "/plugins/" + name + ".so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
        return nullptr;
    }
    std::unique_ptr<LoadedPlugin> plugin(new LoadedPlugin(handle));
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
        memset(text, 0, sizeof(text));
        shortName(text);
        plugin->shortFormatName = text;
    }
    return plugin;
}

std::string PluginTestHost::AllPrints() const
{
    std::string all;
    for (const std::string& line : prints)
        all += line;
    return all;
}

void PluginTestHost::ClearRecords()
{
    prints.clear();
    progress = {};
    messageBoxes.clear();
    images.clear();
    dialogs.clear();
}
