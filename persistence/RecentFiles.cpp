/*
 * Keeps the list of recent files in memory, newest first and at most QTE_MAX_RECENT_FILES long. It
 * is stored in an app file as a 7-byte magic, a count byte and fixed-size records of path,
 * serializer id and time. QTE_AddMRU resolves the path, moves the entry to the front or inserts a
 * new one, sorts by time and asks the installed menu callback to rebuild. QTE_RemoveMRU also calls
 * the callback when it removed something. Loading replaces the list, saving writes it as it
 * stands, and opening hands an entry to the loader thread.
 */
#include "persistence/RecentFiles.h"

#include "core/AppFileWriter.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "core/common/BoundedCopy.h"
#include "core/common/ByteReader.h"
#include "document/DocLoaderThread.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace
{
constexpr char MRU_FILE[] = "mru.dat";
constexpr char MRU_MAGIC[7] = {'T', 'O', 'V', 'R', 'M', 'R', 'U'};
// Path, identity, time.
constexpr size_t MRU_RECORD_SIZE = QTE_MRU_PATH_SIZE + 4 + 4;

std::vector<QTE_RecentFile> g_RecentFiles;
void (*g_RebuildMenu)() = nullptr;

struct FileBufferFree
{
    // The buffer comes from QTE_FS_LoadFile, so it is released through the file system rather than
    // with delete.
    void operator()(char* buffer) const { QTE_FS_FreeFile(buffer); }
};

// The path as the file system resolves it: absolute, without "." and ".." parts and through links, so
// that every spelling of one map is one entry. A path that cannot be resolved stays as it was given.
std::string ResolvedPath(const char* path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::string(path) : resolved.string();
}

// One record; a path without its zero is cut at the field's end.
QTE_RecentFile ReadRecord(ByteReader& reader, size_t index)
{
    QTE_RecentFile entry{};
    char field[QTE_MRU_PATH_SIZE];
    // Only records that fit whole are read, so each read here has its bytes; value_or(0) would
    // give zero otherwise.
    reader.readBytes(field, sizeof(field));
    if (!QTE_BoundedCopyField(entry.path, sizeof(entry.path), field, sizeof(field)))
        QTE_Printf("QTE_LoadMRU(): путь записи %zu без завершающего нуля обрезан: %s", index, entry.path);
    entry.serializerUid = reader.read<uint32_t>().value_or(0);
    entry.time = reader.read<int32_t>().value_or(0);
    return entry;
}
} // namespace

bool QTE_LoadMRU()
{
    g_RecentFiles.clear();
    int32_t size = 0;
    // A missing or empty file means an empty list and still counts as success.
    std::unique_ptr<char, FileBufferFree> file(QTE_FS_LoadFile(MRU_FILE, &size));
    if (!file || size <= 0)
        return true;
    ByteReader reader(file.get(), static_cast<size_t>(size));
    char magic[sizeof(MRU_MAGIC)];
    // Both the magic and the count byte must be present, but the count byte's value is not used.
    if (!reader.readBytes(magic, sizeof(magic)) || !reader.read<uint8_t>() ||
        memcmp(magic, MRU_MAGIC, sizeof(magic)) != 0)
    {
        QTE_Printf("QTE_LoadMRU(): %s не является списком последних файлов, список пуст", MRU_FILE);
        return false;
    }
    // The count byte cannot tell 0 from 256: the records are counted by size, a trailing part ignored.
    const size_t count = std::min(reader.remaining() / MRU_RECORD_SIZE, QTE_MAX_RECENT_FILES);
    for (size_t i = 0; i < count; ++i)
        g_RecentFiles.push_back(ReadRecord(reader, i));
    return true;
}

bool QTE_SaveMRU()
{
    // The result is whatever Commit answers, whether or not the file opened.
    QTE_AppFileWriter writer(MRU_FILE);
    if (FILE* file = writer.file())
    {
        fwrite(MRU_MAGIC, 1, sizeof(MRU_MAGIC), file);
        // Only the low byte of the size is written, which is why the loader counts records by
        // size.
        fputc(static_cast<int>(g_RecentFiles.size() & 0xFF), file);
        for (const QTE_RecentFile& entry : g_RecentFiles)
        {
            // The whole fixed-size path field is written, zeros after the path included, so each
            // record has the size the loader expects.
            fwrite(entry.path, 1, sizeof(entry.path), file);
            fwrite(&entry.serializerUid, 1, sizeof(entry.serializerUid), file);
            fwrite(&entry.time, 1, sizeof(entry.time), file);
        }
    }
    if (writer.Commit())
        return true;
    QTE_Printf("QTE_SaveMRU(): не удалось записать %s", QTE_AppFilePath(MRU_FILE).c_str());
    return false;
}

void QTE_AddMRU(const char* givenPath, uint32_t serializerUid)
{
    // Entries are compared by resolved path without regard to case, so another spelling of a map
    // already listed refreshes that entry.
    const std::string resolved = ResolvedPath(givenPath);
    const char* path = resolved.c_str();
    const int32_t now = static_cast<int32_t>(time(nullptr));
    auto same = [path](const QTE_RecentFile& entry) { return strcasecmp(entry.path, path) == 0; };
    auto found = std::find_if(g_RecentFiles.begin(), g_RecentFiles.end(), same);
    if (found != g_RecentFiles.end())
    {
        found->time = now;
        // Ahead of the entries of the same second, so that it sorts first among them.
        std::rotate(g_RecentFiles.begin(), found, found + 1);
    }
    else
    {
        QTE_RecentFile entry{};
        // A path that does not fit the field is not added at all, and the list stays as it was.
        if (!QTE_BoundedCopy(entry.path, sizeof(entry.path), path))
        {
            QTE_Printf("QTE_AddMRU(): путь длиннее %zu байт не запомнен: %s", sizeof(entry.path) - 1, path);
            return;
        }
        entry.serializerUid = serializerUid;
        entry.time = now;
        if (g_RecentFiles.size() >= QTE_MAX_RECENT_FILES)
        {
            // Searching from the back, min_element picks the last of equally old entries.
            // next(...).base() turns that reverse iterator into a forward one at the same entry.
            auto oldest = std::min_element(g_RecentFiles.rbegin(), g_RecentFiles.rend(),
                                           [](const QTE_RecentFile& a, const QTE_RecentFile& b)
                                           { return a.time < b.time; });
            g_RecentFiles.erase(std::next(oldest).base());
        }
        // New entries go to the front so the stable sort keeps them ahead of older entries with
        // the same time.
        g_RecentFiles.insert(g_RecentFiles.begin(), entry);
    }
    std::stable_sort(g_RecentFiles.begin(), g_RecentFiles.end(),
                     [](const QTE_RecentFile& a, const QTE_RecentFile& b) { return a.time > b.time; });
    if (g_RebuildMenu)
        g_RebuildMenu();
}

int QTE_GetMRUCount()
{
    return static_cast<int>(g_RecentFiles.size());
}

const char* QTE_GetMRUPath(int index)
{
    // There is no range check here: the index must be between 0 and the count minus 1.
    return g_RecentFiles[static_cast<size_t>(index)].path;
}

bool QTE_OpenMRU(int index)
{
    // Opening fails without a loader thread or for an index outside the list.
    if (index < 0 || static_cast<size_t>(index) >= g_RecentFiles.size() || !g_DocLoaderThread)
        return false;
    const QTE_RecentFile& entry = g_RecentFiles[index];
    struct stat info;
    // The path must still name a regular file. An entry that fails this check stays in the list.
    if (stat(entry.path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return g_DocLoaderThread->Enqueue(entry.path, static_cast<int32_t>(entry.serializerUid));
}

void QTE_RemoveMRU(const char* path)
{
    // Unlike QTE_AddMRU, the match here is exact and case-sensitive on the path as given, not on a
    // resolved one.
    const auto removed =
        std::remove_if(g_RecentFiles.begin(), g_RecentFiles.end(),
                       [path](const QTE_RecentFile& entry) { return strcmp(entry.path, path) == 0; });
    if (removed == g_RecentFiles.end())
        return;
    g_RecentFiles.erase(removed, g_RecentFiles.end());
    if (g_RebuildMenu)
        g_RebuildMenu();
}

const std::vector<QTE_RecentFile>& QTE_RecentFiles()
{
    return g_RecentFiles;
}

void QTE_ClearRecentFiles()
{
    // Clearing does not call the menu rebuild callback.
    g_RecentFiles.clear();
}

void QTE_SetRecentFilesMenuRebuild(void (*rebuild)())
{
    g_RebuildMenu = rebuild;
}
