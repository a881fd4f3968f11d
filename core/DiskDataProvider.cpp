/*
 * Reads files whole into zero-ended heap buffers, either through the program-folder lookup of
 * QTE_OpenAppFile or by a plain path. Each call opens its own stream, held by a FilePtr that
 * closes it on every return. The stream is checked with fstat first, so folders and other
 * non-regular files read as absent, and the size comes from that check rather than from reading to
 * the end.
 */
#include "core/DiskDataProvider.h"

#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace
{
struct FileCloser
{
    void operator()(FILE* file) const { fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// A folder opens as a stream on Linux but has no bytes: only regular files count as files.
bool StatRegularFile(FILE* file, struct stat* info)
{
    return fstat(fileno(file), info) == 0 && S_ISREG(info->st_mode);
}

// Clears size first, so every failing return leaves it 0. The buffer is calloc'd with one spare
// byte that stays zero and ends the text.
char* ReadWholeFile(FILE* file, const char* name, int32_t* size)
{
    *size = 0;
    struct stat info;
    if (!StatRegularFile(file, &info))
        return nullptr;
    // Sizes travel as signed 32-bit values and the buffer holds one more byte.
    if (info.st_size >= INT32_MAX)
    {
        QTE_Printf("Файл %s слишком велик для чтения", name);
        return nullptr;
    }
    size_t length = static_cast<size_t>(info.st_size);
    char* buffer = static_cast<char*>(calloc(length + 1, 1));
    if (!buffer)
    {
        QTE_Printf("Не хватает памяти для чтения файла %s", name);
        return nullptr;
    }
    if (fread(buffer, 1, length, file) != length)
    {
        QTE_Printf("Не удалось прочитать файл %s", name);
        free(buffer);
        return nullptr;
    }
    *size = static_cast<int32_t>(length);
    return buffer;
}
} // namespace

char* QTE_DiskDataProvider::Load(const char* name, int32_t* size)
{
    FilePtr file(QTE_OpenAppFile(name, "rb"));
    if (!file)
    {
        *size = 0;
        return nullptr;
    }
    return ReadWholeFile(file.get(), name, size);
}

bool QTE_DiskDataProvider::Exists(const char* name)
{
    FilePtr file(QTE_OpenAppFile(name, "rb"));
    struct stat info;
    return file && StatRegularFile(file.get(), &info);
}

// An empty file and a missing one both give 0.
int32_t QTE_DiskDataProvider::Size(const char* name)
{
    FilePtr file(QTE_OpenAppFile(name, "rb"));
    struct stat info;
    if (!file || !StatRegularFile(file.get(), &info) || info.st_size >= INT32_MAX)
        return 0;
    return static_cast<int32_t>(info.st_size);
}

// fopen takes the path as given, with no program-folder lookup.
char* QTE_ReadDiskFile(const char* path, int32_t* size)
{
    FilePtr file(fopen(path, "rb"));
    if (!file)
    {
        *size = 0;
        return nullptr;
    }
    return ReadWholeFile(file.get(), path, size);
}
