#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A path field holds 259 bytes and its zero.
constexpr size_t QTE_MRU_PATH_SIZE = 260;
// The list keeps at most this many entries.
constexpr size_t QTE_MAX_RECENT_FILES = 256;

// One entry of the recent-files list, as mru.dat stores it: the path, the identity of the serializer
// that read it and when it was last loaded (seconds since 1970, UTC).
struct QTE_RecentFile
{
    char path[QTE_MRU_PATH_SIZE];
    uint32_t serializerUid;
    int32_t time;
};

// Empties the list, then reads mru.dat through the virtual file system. A missing or empty file leaves
// the list empty; a file too short or without the magic is reported and leaves it empty (false).
bool QTE_LoadMRU();
// Writes the list to mru.dat in the program folder; false, with a message, when it could not be
// written (the old file then stays whole).
bool QTE_SaveMRU();

// Adds the path, resolved (absolute, without "." and ".." parts, through links), with the serializer's
// identity and the current time, or refreshes only the time of the entry with the same resolved path
// compared without regard to case (its spelling and identity stay); in a full list the oldest entry makes
// room. A path that does not fit the field is reported and not kept. The list is then sorted newest first
// and the recent-files menu rebuilt.
void QTE_AddMRU(const char* path, uint32_t serializerUid);
int QTE_GetMRUCount();
// The path of entry i, 0 being the newest; i must be below the count.
const char* QTE_GetMRUPath(int index);
// Queues the entry's file on the document loader with the identity remembered for it; false when the
// index names no entry, the file is missing, there is no loader or the loader refused the path.
bool QTE_OpenMRU(int index);

// Takes the entry of exactly that path out of the list and rebuilds the recent-files menu; nothing when
// no entry has that path.
void QTE_RemoveMRU(const char* path);

// Newest first.
const std::vector<QTE_RecentFile>& QTE_RecentFiles();
void QTE_ClearRecentFiles();
// The user interface's menu rebuild (the main window's FillMRUMenu), run after every addition; null
// uninstalls.
void QTE_SetRecentFilesMenuRebuild(void (*rebuild)());
