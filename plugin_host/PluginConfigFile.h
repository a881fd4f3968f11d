#pragma once

#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/SelectRequests.h"

#include <cstdint>

// Plug-in configuration files: lists of folders or files, each bound to one game configuration or to
// all. Lines `dir "<path>"` set the current path; each following `use_in_cfg "<configuration file
// name>"` (or "*") binds it.

// A new record of the file's entries, read through the virtual file system; never null. A missing file
// gives a record without entries; a name of 260 bytes or more gives a record without a name or entries,
// with a message, which cannot be written.
qte_plugin_cfg_s* QTE_pApi_ReadConfig(const char* fileName);
// Rewrites the record's file under the program folder (through "<name>.tmp"): the entries of other
// configurations, sorted by path; the current configuration's and those bound to every configuration
// only while the configuration-editing flag is set; then the count new names, which replace the list the
// current configuration was shown: a name bound to every configuration before stays so, the others are
// bound to the current configuration. An entry whose text holds '"' or a line end cannot be read back and is left out with a
// message. 0 when the file was written; -1, with a message and the old file untouched, otherwise.
int32_t QTE_pApi_WriteConfig(const qte_list_name_t* names, int32_t count, qte_plugin_cfg_s* config);
// How many writes so far changed what a file binds: a path added to or removed from a configuration's
// list. Writing back what a file binds, in another order, is none.
uint32_t QTE_PluginConfigChanges();
// Frees every entry with its path, then the record.
void QTE_pApi_FreeConfig(qte_plugin_cfg_s* config);
// The writer's sort order of two entries (pointers to entry pointers, for qsort): their paths compared
// byte by byte as unsigned characters.
int QTE_ComparePluginCfgEntries(const void* a, const void* b);

// Entry bookkeeping shared with the per-configuration window, which rebuilds a record in place.
// Appends an entry with a heap copy of path.
void QTE_AddPluginCfgEntry(qte_plugin_cfg_s* config, const char* path, const qte_game_cfg_s* gameConfig);
// Frees every entry with its path; the count becomes 0 and the array is zeroed (its capacity stays).
void QTE_ClearPluginCfgEntries(qte_plugin_cfg_s* config);
