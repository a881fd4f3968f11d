#include "plugin_host/PluginConfigFile.h"

#include "core/AppFileWriter.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "core/SmallFunctions.h"
#include "document/GameConfig.h"
#include "engine/ConfigFileCallbacks.h"
#include "plugin_host/GameConfigSlots.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

namespace
{
// The tokenizer reads quoted texts without escapes, so such a text could not be read back.
bool Writable(const char* text)
{
    return !strpbrk(text, "\"\r\n");
}

const char* BindingName(const qte_game_cfg_s* config)
{
    return config ? config->m_szOriginalFileName : "*";
}

// What a file binds: (configuration name, path) pairs, in an order of their own. The order of a file's
// lines means nothing to a plug-in, and the writer sorts them anew.
using Bindings = std::vector<std::pair<std::string, std::string>>;

Bindings Canonical(Bindings bindings)
{
    std::sort(bindings.begin(), bindings.end());
    return bindings;
}

Bindings BindingsOfFile(const char* fileName)
{
    Bindings bindings;
    qte_plugin_cfg_s* stored = QTE_pApi_ReadConfig(fileName);
    for (const qte_plugin_cfg_entry_s* entry : stored->entries)
        bindings.emplace_back(BindingName(entry->gameConfig), entry->path);
    QTE_pApi_FreeConfig(stored);
    return Canonical(std::move(bindings));
}

std::atomic<uint32_t> g_changingWrites = 0;

// The file's text, built whole before anything is written.
class ConfigText
{
public:
    // One binding of path to the configuration, under a dir line when the path differs from the last.
    void Add(const char* path, const qte_game_cfg_s* config)
    {
        const char* name = BindingName(config);
        if (!Writable(path) || !Writable(name))
        {
            QTE_Printf(
                "QTE_pApi_WriteConfig(): запись \"%s\" (%s) содержит кавычку или конец строки и пропущена",
                path, name);
            return;
        }
        if (!m_hasPath || m_lastPath != path)
        {
            m_text += "dir \"" + std::string(path) + "\"\n";
            m_lastPath = path;
            m_hasPath = true;
        }
        m_text += "use_in_cfg \"" + std::string(name) + "\"\n";
        m_bindings.emplace_back(name, path);
    }
    const std::string& Text() const { return m_text; }
    const Bindings& Written() const { return m_bindings; }

private:
    std::string m_text;
    Bindings m_bindings;
    std::string m_lastPath;
    bool m_hasPath = false;
};
} // namespace

qte_plugin_cfg_s* QTE_pApi_ReadConfig(const char* fileName)
{
    auto* config = new qte_plugin_cfg_s();
    if (!fileName || strlen(fileName) >= sizeof(config->fileName))
    {
        QTE_Printf("QTE_pApi_ReadConfig(): имя файла длиннее %zu байт: %.64s...",
                   sizeof(config->fileName) - 1, fileName ? fileName : "");
        return config;
    }
    memcpy(config->fileName, fileName, strlen(fileName) + 1);
    if (!QTE_FS_FileExists(config->fileName))
        return config;

    Tokenizer tokenizer(config->fileName, &g_ConfigFileCallbacks);
    std::string currentPath;
    while (const char* token = tokenizer.Next(true))
    {
        if (strcasecmp(token, "dir") == 0)
        {
            const char* path = tokenizer.Next(true);
            if (!path)
                break;
            currentPath = path;
            continue;
        }
        // Any other word binds the current path, whatever it says (the host writes use_in_cfg).
        const char* name = tokenizer.Next(true);
        if (!name)
        {
            QTE_Printf("QTE_pApi_ReadConfig(): неожиданный конец файла %s", config->fileName);
            break;
        }
        QTE_AddPluginCfgEntry(config, currentPath.c_str(), QTE_FindGameConfig(name));
    }
    return config;
}

int32_t QTE_pApi_WriteConfig(const qte_list_name_t* names, int32_t count, qte_plugin_cfg_s* config)
{
    if (!config || !config->fileName[0])
    {
        QTE_Printf("QTE_pApi_WriteConfig(): у конфигурации нет имени файла, она не записана");
        return -1;
    }
    const qte_game_cfg_s* current = QTE_pApi_GetCurrentGameConfig();
    const bool edit = g_bGameConfigEditing;
    MiniVector<qte_plugin_cfg_entry_s*>& entries = config->entries;

    if (entries.count > 0 && (entries[0]->gameConfig != current || edit))
        qsort(entries.data, entries.count, sizeof(qte_plugin_cfg_entry_s*), QTE_ComparePluginCfgEntries);

    ConfigText text;
    // The names replace the list the current configuration showed: its own entries and those of every
    // configuration. A name that was bound to every configuration stays so; the others are the current one's.
    std::vector<std::string> everyConfiguration;
    for (const qte_plugin_cfg_entry_s* entry : entries)
    {
        if (!edit && !entry->gameConfig)
            everyConfiguration.emplace_back(entry->path);
        if (!edit && (entry->gameConfig == current || !entry->gameConfig))
            continue;
        text.Add(entry->path, entry->gameConfig);
    }
    for (int32_t i = 0; names && i < count; ++i)
    {
        const size_t length = strnlen(names[i], sizeof(qte_list_name_t));
        if (length == sizeof(qte_list_name_t))
        {
            QTE_Printf("QTE_pApi_WriteConfig(): имя без завершающего нуля пропущено");
            continue;
        }
        const bool shared = std::find(everyConfiguration.begin(), everyConfiguration.end(), names[i]) !=
                            everyConfiguration.end();
        text.Add(names[i], shared ? nullptr : current);
    }

    // The folders below the program folder, the first one included (plug-ins name "plugins/cfg/...").
    if (const char* slash = strchr(config->fileName, '/'); slash && slash != config->fileName)
        QTE_EnsureAppDirectory(
            std::string(config->fileName, static_cast<size_t>(slash - config->fileName)).c_str());
    if (!QTE_CreatePathDirectories(config->fileName))
        return -1;
    const bool changed = BindingsOfFile(config->fileName) != Canonical(text.Written());
    QTE_AppFileWriter writer(config->fileName);
    if (!writer.file() ||
        fwrite(text.Text().data(), 1, text.Text().size(), writer.file()) != text.Text().size() ||
        !writer.Commit())
    {
        QTE_Printf("QTE_pApi_WriteConfig(): ошибка записи файла %s!", config->fileName);
        return -1;
    }
    if (changed)
        ++g_changingWrites;
    return 0;
}

uint32_t QTE_PluginConfigChanges()
{
    return g_changingWrites;
}

void QTE_pApi_FreeConfig(qte_plugin_cfg_s* config)
{
    if (!config)
        return;
    QTE_ClearPluginCfgEntries(config);
    delete config;
}

int QTE_ComparePluginCfgEntries(const void* a, const void* b)
{
    const qte_plugin_cfg_entry_s* first = *static_cast<const qte_plugin_cfg_entry_s* const*>(a);
    const qte_plugin_cfg_entry_s* second = *static_cast<const qte_plugin_cfg_entry_s* const*>(b);
    // strcmp compares as unsigned characters.
    return strcmp(first->path, second->path);
}

void QTE_AddPluginCfgEntry(qte_plugin_cfg_s* config, const char* path, const qte_game_cfg_s* gameConfig)
{
    auto* entry = new qte_plugin_cfg_entry_s{QTE_StrDup(path), gameConfig};
    config->entries.push_back(entry);
}

void QTE_ClearPluginCfgEntries(qte_plugin_cfg_s* config)
{
    for (qte_plugin_cfg_entry_s* entry : config->entries)
    {
        free(entry->path);
        delete entry;
    }
    config->entries.clear();
}
