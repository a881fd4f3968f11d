#pragma once

#include "plugins/plugin_api/FileFilter.h"

#include <cstddef>
#include <cstdint>

struct qte_plugin_cfg_s;

// One name of the lists the host's dialogs and configuration strings hand across: 256 bytes,
// zero-terminated. Lists are arrays of them.
using qte_list_name_t = char[256];

// The request of the folder-list and file-list dialogs (pApi_SelectDirectories, pApi_SelectFiles): the
// plug-in zeroes it and fills the input fields; the host writes the result. On x86-64 the pointers are
// 8 bytes, so every field after the first sits further on than in the 184-byte 32-bit layout.
struct qte_select_list_request_s
{
    qte_list_name_t* names; // written by the host: a new array from its heap, given back with pApi_Free
    int32_t nameCount;      // written by the host
    const qte_list_name_t* initialNames; // shown when the dialog opens; null for none
    int32_t initialCount;
    const char* caption;
    const char* prompt;       // shown above the list
    qte_file_filter_s filter; // of the add dialog; read by pApi_SelectFiles only
};

static_assert(offsetof(qte_select_list_request_s, names) == 0);
static_assert(offsetof(qte_select_list_request_s, nameCount) == 8);
static_assert(offsetof(qte_select_list_request_s, initialNames) == 16);
static_assert(offsetof(qte_select_list_request_s, initialCount) == 24);
static_assert(offsetof(qte_select_list_request_s, caption) == 32);
static_assert(offsetof(qte_select_list_request_s, prompt) == 40);
static_assert(offsetof(qte_select_list_request_s, filter) == 48);
static_assert(sizeof(qte_select_list_request_s) == 208);

// The request of the per-configuration list dialog (pApi_SelectFilesCategorized), which edits the
// entries of a plug-in configuration in place. The leading pointer is 8 bytes here, so the texts and
// what follows sit 4 bytes further on than in the 680-byte 32-bit layout, and the record ends padded.
struct qte_select_categorized_request_s
{
    qte_plugin_cfg_s* config; // edited in place: its entries become the dialog's rows
    char caption[256];
    char prompt[256];
    int32_t folders;          // 1: the entries are folders (added through the folder browser); 0: files
    qte_file_filter_s filter; // of the open dialog when files are added
};

static_assert(offsetof(qte_select_categorized_request_s, config) == 0);
static_assert(offsetof(qte_select_categorized_request_s, caption) == 8);
static_assert(offsetof(qte_select_categorized_request_s, prompt) == 264);
static_assert(offsetof(qte_select_categorized_request_s, folders) == 520);
static_assert(offsetof(qte_select_categorized_request_s, filter) == 524);
static_assert(sizeof(qte_select_categorized_request_s) == 688);
