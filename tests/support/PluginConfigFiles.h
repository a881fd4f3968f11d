#pragma once

#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/SelectRequests.h"

#include <cstdint>
#include <string>
#include <vector>

struct qte_game_cfg_s;

// The host's plug-in configuration files as a test double: the same text format (lines "dir" with a
// quoted path and "use_in_cfg" with a quoted configuration file name or "*"), read from and written to
// a test's folder, against the game configurations the test made. Records are allocated as the host
// does and freed with TestFreePluginConfig.

// The key of each configuration is a record that starts with its file name.
struct PluginConfigWorld
{
    std::string folder; // stands for the program folder
    std::vector<const qte_game_cfg_s*> gameConfigs;
    const qte_game_cfg_s* current = nullptr;
    bool editing = false;
    // Messages go here (the host's console).
    void (*print)(const char* format, ...) = nullptr;
};

// Never null: a missing file gives a record without entries.
qte_plugin_cfg_s* TestReadPluginConfig(const PluginConfigWorld& world, const char* fileName);
// Rewrites the record's file: the entries of other configurations (all while editing), sorted by path,
// then the names bound to the current configuration. Answers 0, or -1 when the file cannot be written.
int32_t TestWritePluginConfig(const PluginConfigWorld& world, const qte_list_name_t* names, int32_t count,
                              qte_plugin_cfg_s* config);
void TestFreePluginConfig(qte_plugin_cfg_s* config);
// Replaces the record's entries with the given paths and configurations, as the per-configuration
// dialog does.
void TestReplacePluginConfigEntries(qte_plugin_cfg_s* config,
                                    const std::vector<std::pair<std::string, const qte_game_cfg_s*>>& rows);
// The paths of the entries bound to exactly the key, in a new array of 256-byte names (free()).
qte_list_name_t* TestGetConfigStrings(const MiniVector<qte_plugin_cfg_entry_s*>* entries,
                                      const qte_game_cfg_s* key, qte_list_name_t** names, int32_t* count);
// A new array of 256-byte names (free()) holding the texts.
qte_list_name_t* TestNameArray(const std::vector<std::string>& texts);
