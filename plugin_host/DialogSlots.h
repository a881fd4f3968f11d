#pragma once

#include "plugins/plugin_api/SelectRequests.h"

#include <cstdint>

// The host table's dialog slots. GUI thread only.

// pApi_SelectDirectories and pApi_SelectFiles: the folder-list or file-list window over the request's
// names; writes a new array of the distinct names the list held (256 bytes each, from the process heap)
// and their count into the request. Names are compared exactly (Linux paths differ by case); a name
// that does not fit 256 bytes is left out with a message.
void QTE_pApi_SelectDirectories(qte_select_list_request_s* request);
void QTE_pApi_SelectFiles(qte_select_list_request_s* request);
// pApi_SelectFilesCategorized: the per-configuration window over the request.
int32_t QTE_pApi_SelectFilesCategorized(qte_select_categorized_request_s* request);
// pApi_Free: gives back memory the host allocated for a plug-in (the name arrays).
void QTE_pApi_Free(void* memory);

// pApi_OpenFileDialog and pApi_SaveFileDialog: the prompt service's open or save dialog with the
// filter; null when cancelled, and null with a message when the path does not fit the one 256-byte
// buffer both slots share (a cut path would name another file). Valid until the next call of either.
const char* QTE_pApi_OpenFileDialog(const char* filter);
const char* QTE_pApi_SaveFileDialog(const char* filter);
