/*
 * Reads and writes plug-in configuration files for tests in the host's text format. Reading runs
 * the engine Tokenizer over the whole file, through callbacks that load the file into a
 * zero-terminated buffer and drop its messages. A "dir" token sets the current path; any other
 * token is taken as a keyword, and the token after it names a configuration, adding an entry for
 * the current path. Entries are malloc'd records with strdup'd paths that FreeEntries gives back,
 * so a record must be released with TestFreePluginConfig.
 */
#include "tests/support/PluginConfigFiles.h"

#include "core/common/BoundedCopy.h"
#include "engine/Tokenizer.h"
#include "tests/support/FileContents.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace
{
// The tokenizer's source: the whole file as read by the test, with the terminator it expects.
script_buffer_s* OpenWholeFile(const char* path)
{
    // The file is opened only to test that it exists and can be read; an unreadable path gives
    // null before ReadWholeFile is called.
    FILE* file = fopen(path, "rb");
    if (!file)
        return nullptr;
    fclose(file);
    std::string bytes = ReadWholeFile(path);
    auto* source = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    source->start = static_cast<char*>(malloc(bytes.size() + 1));
    memcpy(source->start, bytes.data(), bytes.size());
    // A terminating zero is added past the data, and end points at it, so the tokenizer can stop
    // at either.
    source->start[bytes.size()] = '\0';
    source->cursor = source->start;
    source->end = source->start + bytes.size();
    QTE_BoundedCopy(source->name, sizeof(source->name), path);
    return source;
}

void CloseWholeFile(script_buffer_s* source)
{
    free(source->start);
    free(source);
}

// Swallows every tokenizer message, so a read in a test prints nothing of its own.
void Quiet(const char*, ...) {}

const char* ConfigName(const qte_game_cfg_s* config)
{
    // Treats the record pointer as its file name, which holds because every configuration record
    // starts with that name.
    return reinterpret_cast<const char*>(config);
}

const qte_game_cfg_s* FindGameConfig(const PluginConfigWorld& world, const char* fileName)
{
    for (const qte_game_cfg_s* config : world.gameConfigs)
    {
        // The match is exact and case-sensitive; an unknown name gives null, and the resulting
        // entry has no configuration and is written back as "*".
        if (strcmp(ConfigName(config), fileName) == 0)
            return config;
    }
    return nullptr;
}

void AddEntry(qte_plugin_cfg_s* config, const char* path, const qte_game_cfg_s* gameConfig)
{
    auto* entry = static_cast<qte_plugin_cfg_entry_s*>(malloc(sizeof(qte_plugin_cfg_entry_s)));
    entry->path = strdup(path);
    entry->gameConfig = gameConfig;
    config->entries.push_back(entry);
}

void FreeEntries(qte_plugin_cfg_s* config)
{
    for (qte_plugin_cfg_entry_s* entry : config->entries)
    {
        free(entry->path);
        free(entry);
    }
    config->entries.clear();
}
} // namespace

qte_plugin_cfg_s* TestReadPluginConfig(const PluginConfigWorld& world, const char* fileName)
{
    auto* config = new qte_plugin_cfg_s{};
    QTE_BoundedCopy(config->fileName, sizeof(config->fileName), fileName);
    std::string path = world.folder + "/" + fileName;
    // A missing file still gives a record, holding only its file name.
    if (!std::filesystem::exists(path))
        return config;

    const tk_callbacks_s callbacks = {OpenWholeFile, CloseWholeFile, Quiet};
    Tokenizer tokenizer(path.c_str(), &callbacks);
    std::string current;
    while (const char* token = tokenizer.Next(true))
    {
        if (strcasecmp(token, "dir") == 0)
        {
            const char* dir = tokenizer.Next(true);
            // A "dir" with nothing after it ends the read without a message.
            if (!dir)
                break;
            current = dir;
            continue;
        }
        const char* value = tokenizer.Next(true);
        if (!value)
        {
            // A keyword with nothing after it prints the message when a print function is set,
            // then stops; the entries read so far are kept.
            if (world.print)
                world.print("QTE_pApi_ReadConfig(): неожиданный конец файла %s", fileName);
            break;
        }
        // The entry takes the last "dir" path, which is empty before any "dir" line.
        AddEntry(config, current.c_str(), FindGameConfig(world, value));
    }
    return config;
}

int32_t TestWritePluginConfig(const PluginConfigWorld& world, const qte_list_name_t* names, int32_t count,
                              qte_plugin_cfg_s* config)
{
    std::string path = world.folder + "/" + config->fileName;
    // Parent folders are created first, so a file name that includes subfolders can still be
    // written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return -1;
    const qte_game_cfg_s* current = world.current;
    std::string last;
    auto& entries = config->entries;
    // The test looks at the first entry before sorting. When it passes, the entries are sorted by
    // path (case-sensitive, stable), and the first sorted path opens the file with a "dir" line
    // and seeds last.
    if (entries.count > 0 && (entries[0]->gameConfig != current || world.editing))
    {
        // The sort is done in place, so the record's entries stay reordered after the file is
        // written.
        std::stable_sort(entries.begin(), entries.end(),
                  [](const qte_plugin_cfg_entry_s* a, const qte_plugin_cfg_entry_s* b)
                  { return strcmp(a->path, b->path) < 0; });
        last = entries[0]->path;
        fprintf(file, "dir \"%s\"\n", last.c_str());
    }
    for (const qte_plugin_cfg_entry_s* entry : entries)
    {
        if (entry->gameConfig == current && !world.editing)
            continue;
        // A new "dir" line is written only when the path changes, ignoring case. Entries "maps",
        // "MAPS", "sounds" give two "dir" lines, the first spelled "maps".
        if (strcasecmp(entry->path, last.c_str()) != 0)
        {
            last = entry->path;
            fprintf(file, "dir \"%s\"\n", last.c_str());
        }
        fprintf(file, "use_in_cfg \"%s\"\n", entry->gameConfig ? ConfigName(entry->gameConfig) : "*");
    }
    // The names always follow the kept entries, each bound to the current configuration, or to "*"
    // when none is current.
    for (int32_t i = 0; i < count; ++i)
    {
        if (strcasecmp(names[i], last.c_str()) != 0)
        {
            last = names[i];
            fprintf(file, "dir \"%s\"\n", last.c_str());
        }
        fprintf(file, "use_in_cfg \"%s\"\n", current ? ConfigName(current) : "*");
    }
    // The result is fclose's, so a failure to flush the data shows here as well.
    return fclose(file);
}

void TestFreePluginConfig(qte_plugin_cfg_s* config)
{
    FreeEntries(config);
    // delete pairs with the new in TestReadPluginConfig; the entries are malloc'd, so they are
    // freed separately first.
    delete config;
}

void TestReplacePluginConfigEntries(qte_plugin_cfg_s* config,
                                    const std::vector<std::pair<std::string, const qte_game_cfg_s*>>& rows)
{
    FreeEntries(config);
    for (const auto& [path, gameConfig] : rows)
        AddEntry(config, path.c_str(), gameConfig);
}

qte_list_name_t* TestGetConfigStrings(const MiniVector<qte_plugin_cfg_entry_s*>* entries,
                                      const qte_game_cfg_s* key, qte_list_name_t** names, int32_t* count)
{
    std::vector<std::string> paths;
    for (const qte_plugin_cfg_entry_s* entry : *entries)
    {
        // Entries match by pointer, so a null key collects the entries that have no configuration.
        if (entry->gameConfig == key)
            paths.push_back(entry->path);
    }
    *names = TestNameArray(paths);
    *count = static_cast<int32_t>(paths.size());
    return *names;
}

qte_list_name_t* TestNameArray(const std::vector<std::string>& texts)
{
    // One extra zeroed name is allocated, so the array always ends with an empty name; an empty
    // list gives just that one name.
    auto* names = static_cast<qte_list_name_t*>(calloc(texts.size() + 1, sizeof(qte_list_name_t)));
    for (size_t i = 0; i < texts.size(); ++i)
        QTE_BoundedCopy(names[i], sizeof(names[i]), texts[i].c_str());
    return names;
}
