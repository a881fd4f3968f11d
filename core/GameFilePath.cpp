#include "core/GameFilePath.h"

#include <cctype>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unordered_map>

namespace
{
bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A folder's entries by their names in lower case (the first of names equal but for case), as read when
// the folder had that change time.
struct FolderListing
{
    timespec changed;
    std::unordered_map<std::string, std::string> byLowerName;
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// Listings of the folders looked in: a game's folders hold hundreds of files and change seldom, while a
// map names hundreds of files that are not there, each of which would read the folder again.
std::mutex g_listingLock;
std::unordered_map<std::string, FolderListing> g_listings;

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The entry of the folder whose name equals the component regardless of case; empty when none does.
std::string MatchInFolder(const std::string& folder, const std::string& component)
{
    const std::string path = folder.empty() ? "." : folder;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return {};
    std::lock_guard lock(g_listingLock);
    auto cached = g_listings.find(path);
    if (cached == g_listings.end() || !SameTime(cached->second.changed, info.st_mtim))
    {
        DIR* dir = opendir(path.c_str());
        if (!dir)
            return {};
        FolderListing listing{info.st_mtim, {}};
        while (dirent* entry = readdir(dir))
            listing.byLowerName.emplace(Lower(entry->d_name), entry->d_name);
        closedir(dir);
        // A folder changed within the last seconds may change again within the same tick of its clock,
        // which its change time would not show: such a listing serves this look-up only.
        if (info.st_mtim.tv_sec + 2 > time(nullptr))
        {
            auto found = listing.byLowerName.find(Lower(component));
            return found == listing.byLowerName.end() ? std::string() : found->second;
        }
        cached = g_listings.insert_or_assign(path, std::move(listing)).first;
    }
    auto found = cached->second.byLowerName.find(Lower(component));
    return found == cached->second.byLowerName.end() ? std::string() : found->second;
}
} // namespace

std::string QTE_FindGameFilePath(const char* path)
{
    std::string written(path);
    for (char& c : written)
    {
        if (c == '\\')
            c = '/';
    }
    if (written.empty() || Exists(written))
        return written;

    // Component by component: the folder found so far, then the next name as it is or in another case.
    std::string found = written[0] == '/' ? "/" : "";
    size_t start = found.size();
    while (start < written.size())
    {
        size_t end = written.find('/', start);
        if (end == std::string::npos)
            end = written.size();
        std::string component = written.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string candidate = found + component;
        if (!Exists(candidate))
        {
            std::string match = MatchInFolder(found, component);
            if (match.empty())
                return written;
            candidate = found + match;
        }
        found = candidate;
        if (end < written.size())
            found += '/';
    }
    return found;
}
