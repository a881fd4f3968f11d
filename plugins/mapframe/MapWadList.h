#pragma once

#include <cstddef>

// A "wad" value is a list of WAD file paths joined by ";". Cut at the end of a record's 255 bytes its
// last path is a piece of one, which a compiler cannot open and stops at: such a list keeps only its
// whole paths.

// The key names the list (case ignored).
bool MapIsWadKey(const char* key);

// Cuts the list back to its whole entries: it ends before its last ";", or is empty without one.
void MapKeepWholeWadEntries(char* list);
// The same for a list cut from the whole one (its beginning): a cut right before a ";" of the whole
// list ends with a whole entry, which is kept.
void MapKeepWholeWadEntries(char* list, const char* whole);

// Whether a list kept in a record looks cut at the record's end: it fills the record (but for a
// multi-byte sequence that did not fit) and its last entry names no .wad file.
bool MapWadListLooksCut(const char* list, size_t recordSize);
