#pragma once

#include "core/common/MiniVector.h"

#include <cstddef>

struct qte_game_cfg_s;

// A plug-in's list of folders or files, each bound to one game configuration or to all of them, as the
// host reads it from the plug-in's configuration file. The host allocates and frees the record; plug-ins
// read its fields. The pointers are 8 bytes here, so the entry list sits after 4 bytes of padding and
// the record and its entries are larger than on 32-bit systems.

struct qte_plugin_cfg_entry_s
{
    char* path;                       // a heap copy, the host's
    const qte_game_cfg_s* gameConfig; // the configuration the path is bound to; null for every one
};

struct qte_plugin_cfg_s
{
    char fileName[260]; // as handed to pApi_ReadConfig
    MiniVector<qte_plugin_cfg_entry_s*> entries;
};

static_assert(offsetof(qte_plugin_cfg_entry_s, path) == 0);
static_assert(offsetof(qte_plugin_cfg_entry_s, gameConfig) == 8);
static_assert(sizeof(qte_plugin_cfg_entry_s) == 16);

static_assert(offsetof(qte_plugin_cfg_s, fileName) == 0);
static_assert(offsetof(qte_plugin_cfg_s, entries) == 264);
static_assert(offsetof(qte_plugin_cfg_s, entries) + offsetof(MiniVector<qte_plugin_cfg_entry_s*>, capacity) ==
              268);
static_assert(offsetof(qte_plugin_cfg_s, entries) + offsetof(MiniVector<qte_plugin_cfg_entry_s*>, data) ==
              272);
static_assert(sizeof(qte_plugin_cfg_s) == 280);
