#include "persistence/MapFileStamps.h"

#include "core/FileStamp.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace
{
// Keyed by the file's absolute path with "." and ".." taken out, so that two spellings of one file meet.
std::map<std::string, QTE_FileStamp> g_stamps;
// A load may run on the loader's thread.
std::mutex g_stampsLock;

std::string KeyOf(const char* path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}
} // namespace

void QTE_RememberMapFile(const char* path)
{
    const QTE_FileStamp stamp = QTE_FileStamp::Of(path);
    const std::lock_guard lock(g_stampsLock);
    g_stamps[KeyOf(path)] = stamp;
}

bool QTE_MapFileChangedOutside(const char* path)
{
    QTE_FileStamp known;
    {
        const std::lock_guard lock(g_stampsLock);
        const auto found = g_stamps.find(KeyOf(path));
        if (found == g_stamps.end())
            return false;
        known = found->second;
    }
    const QTE_FileStamp now = QTE_FileStamp::Of(path);
    return now.exists && now != known;
}
