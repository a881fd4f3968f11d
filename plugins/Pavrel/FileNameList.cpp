/*
 * Collects game file names into fixed-size records, then copies them into one calloc'd block
 * sorted by name, which the host frees with free.
 */
#include "plugins/Pavrel/FileNameList.h"

#include "plugins/mapframe/MapPluginApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

void RE_AppendFileName(RE_FileNameList& list, const char* name)
{
    const size_t length = strlen(name);
    // A name of RE_LIST_NAME_SIZE bytes or more leaves no room for its zero, so it is skipped
    // rather than cut.
    if (length >= RE_LIST_NAME_SIZE)
    {
        PluginPrintf("RE_GameFileSystem: слишком длинное имя файла пропущено: %s\n", name);
        return;
    }
    re_file_name_s record;
    memcpy(record.name, name, length + 1);
    list.push_back(record);
}

char* RE_SortedNameBlock(const RE_FileNameList& list, int32_t* count)
{
    // Only pointers are sorted, which leaves the list untouched; the records are copied into the
    // block once, in the sorted order.
    std::vector<const re_file_name_s*> order;
    order.reserve(list.count);
    for (const re_file_name_s& record : list)
        order.push_back(&record);
    // strcmp compares the bytes as unsigned char.
    std::sort(order.begin(), order.end(),
              [](const re_file_name_s* a, const re_file_name_s* b) { return strcmp(a->name, b->name) < 0; });

    // At least one record, so the host always has a block to give back.
    auto* block =
        static_cast<re_file_name_s*>(calloc(std::max<size_t>(order.size(), 1), sizeof(re_file_name_s)));
    // calloc zeroes the spare record an empty list gets; allocation failure is reported as
    // std::bad_alloc.
    if (!block)
        throw std::bad_alloc();
    for (size_t i = 0; i < order.size(); ++i)
        block[i] = *order[i];
    *count = static_cast<int32_t>(order.size());
    return reinterpret_cast<char*>(block);
}
