#include "persistence/RecentFiles.h"

#include "document/DocLoaderThread.h"

#include <algorithm>
#include <strings.h>
#include <sys/stat.h>

namespace
{
std::vector<QTE_RecentFile> g_RecentFiles;
void (*g_RebuildMenu)() = nullptr;
} // namespace

void QTE_AddMRU(const char* path, uint32_t serializerUid)
{
    auto same = [path](const QTE_RecentFile& entry) { return strcasecmp(entry.path.c_str(), path) == 0; };
    auto found = std::find_if(g_RecentFiles.begin(), g_RecentFiles.end(), same);
    if (found != g_RecentFiles.end())
    {
        found->time = time(nullptr);
        found->serializerUid = serializerUid;
    }
    else
    {
        if (g_RecentFiles.size() >= QTE_MAX_RECENT_FILES)
        {
            auto oldest = std::min_element(g_RecentFiles.begin(), g_RecentFiles.end(),
                                           [](const QTE_RecentFile& a, const QTE_RecentFile& b)
                                           { return a.time < b.time; });
            g_RecentFiles.erase(oldest);
        }
        g_RecentFiles.push_back({path, serializerUid, time(nullptr)});
    }
    if (g_RebuildMenu)
        g_RebuildMenu();
}

bool QTE_OpenMRU(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_RecentFiles.size() || !g_DocLoaderThread)
        return false;
    const QTE_RecentFile& entry = g_RecentFiles[index];
    struct stat info;
    if (stat(entry.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return g_DocLoaderThread->Enqueue(entry.path.c_str(), static_cast<int32_t>(entry.serializerUid));
}

const std::vector<QTE_RecentFile>& QTE_RecentFiles()
{
    return g_RecentFiles;
}

void QTE_ClearRecentFiles()
{
    g_RecentFiles.clear();
}

void QTE_SetRecentFilesMenuRebuild(void (*rebuild)())
{
    g_RebuildMenu = rebuild;
}
