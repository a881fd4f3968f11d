/*
 * Recognises the "wad" key and trims or checks a WAD path list that a 256-byte record field may
 * have cut.
 */
#include "plugins/mapframe/MapWadList.h"

#include <cstring>
#include <strings.h>

namespace
{
// The longest UTF-8 sequence that a cut leaves out whole, less its first byte.
constexpr size_t SEQUENCE_TAIL = 3;
constexpr char WAD_EXTENSION[] = ".wad";
} // namespace

bool MapIsWadKey(const char* key)
{
    return strcasecmp(key, "wad") == 0;
}

void MapKeepWholeWadEntries(char* list)
{
    char* last = strrchr(list, ';');
    *(last ? last : list) = '\0';
}

void MapKeepWholeWadEntries(char* list, const char* whole)
{
    // Example: the whole list "a.wad;b.wad" cut to "a.wad" has ';' at index 5 of the whole, so the
    // cut list is already whole and kept.
    if (whole[strlen(list)] != ';')
        MapKeepWholeWadEntries(list);
}

bool MapWadListLooksCut(const char* list, size_t recordSize)
{
    const size_t length = strnlen(list, recordSize);
    // A list shorter than the record by more than its zero byte and a 3-byte sequence tail cannot
    // have been cut.
    if (length + 1 + SEQUENCE_TAIL < recordSize)
        return false;
    const size_t extension = sizeof(WAD_EXTENSION) - 1;
    return length < extension || strncasecmp(list + length - extension, WAD_EXTENSION, extension) != 0;
}
