#pragma once

#include "plugins/plugin_api/SelectRequests.h"

#include <cstdint>

// The index of the first of the count names equal to the name, -1 when none is. Names are compared
// exactly: folders and files whose names differ in letter case are different ones here.
int32_t QTE_FindInNameList(const qte_list_name_t* names, const char* name, int32_t count);
