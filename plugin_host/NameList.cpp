/*
 * Linear search; strncmp compares at most one name's size, even without a zero.
 */
#include "plugin_host/NameList.h"

#include <cstring>

int32_t QTE_FindInNameList(const qte_list_name_t* names, const char* name, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (strncmp(names[i], name, sizeof(qte_list_name_t)) == 0)
            return i;
    }
    return -1;
}
