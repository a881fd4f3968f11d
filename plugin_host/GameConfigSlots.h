#pragma once

#include "core/common/MiniVector.h"
#include "plugins/plugin_api/SelectRequests.h"

#include <cstdint>

struct qte_game_cfg_s;
struct qte_plugin_cfg_entry_s;

// Set to 1 by the settings window and the configuration wizard around QTE_ConfigurePlugin when a plug-in
// is to edit its whole configuration file; 0 otherwise. GUI thread only.
extern bool g_bGameConfigEditing;

// pApi_GetCurrentGameConfig: while the settings window is visible, the configuration chosen in its
// combo (null when nothing is chosen); otherwise the active document's; null without one.
const qte_game_cfg_s* QTE_pApi_GetCurrentGameConfig();
// pApi_GetConfigStrings: a new zeroed array of entry-count names holding, in entry order, the paths of
// the entries that key uses: those bound to it and those bound to every configuration (null gives only
// the latter); written to names and count and returned. Given back with pApi_Free.
qte_list_name_t* QTE_pApi_GetConfigStrings(const MiniVector<qte_plugin_cfg_entry_s*>* entries,
                                           const qte_game_cfg_s* key, qte_list_name_t** names,
                                           int32_t* count);
// pApi_IsGameConfigEditing: the flag above.
bool QTE_pApi_IsGameConfigEditing();
