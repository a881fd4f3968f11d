#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// One entry of the recent-files list: the path, the identity of the serializer that read it and
// when it was last opened.
struct QTE_RecentFile
{
    std::string path;
    uint32_t serializerUid;
    time_t time;
};

// The list keeps at most this many entries.
constexpr size_t QTE_MAX_RECENT_FILES = 256;

// Adds the path with the serializer's identity and the current time, or refreshes the time (and
// identity) of the entry with the same path compared without regard to case; past the limit the
// oldest entry goes. Then the recent-files menu is rebuilt.
void QTE_AddMRU(const char* path, uint32_t serializerUid);
// Queues the entry's file on the document loader with the identity remembered for it; false when the
// index names no entry, the file is missing, there is no loader or the loader refused the path.
bool QTE_OpenMRU(int index);
// In order of addition.
const std::vector<QTE_RecentFile>& QTE_RecentFiles();
void QTE_ClearRecentFiles();
// The user interface's menu rebuild, run after every change; null uninstalls.
void QTE_SetRecentFilesMenuRebuild(void (*rebuild)());
