#pragma once

#include "core/common/MiniVector.h"
#include "plugins/plugin_api/RenderRecords.h"

#include <cstdint>

// One entry of a list of game file names: a zero-ended path relative to the game's folders, the record
// that RE_ListFiles and RE_ListModels hand to the host.
struct re_file_name_s
{
    char name[RE_LIST_NAME_SIZE];
};

using RE_FileNameList = MiniVector<re_file_name_s>;

// Appends the name. One that does not fit a record is left out with a message: cut, it would name
// another file.
void RE_AppendFileName(RE_FileNameList& list, const char* name);

// A new block (freed with free) of the list's records sorted by their bytes taken as unsigned, letter
// case significant; *count is the number of records.
char* RE_SortedNameBlock(const RE_FileNameList& list, int32_t* count);
