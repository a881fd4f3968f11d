/*
 * Reads a whole regular file into a malloc'd block with a trailing zero, closing the file through
 * the unique_ptr on every return path.
 */
#include "plugins/Pavrel/DiskFile.h"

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
} // namespace

void* RE_ReadDiskFile(const std::string& path, int32_t* size)
{
    *size = 0;
    std::unique_ptr<FILE, FileCloser> file(fopen(path.c_str(), "rb"));
    struct stat info;
    // A folder opens for reading too.
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) ||
        fseek(file.get(), 0, SEEK_END) != 0)
        return nullptr;
    const long length = ftell(file.get());
    // A negative ftell result means failure; rejecting INT32_MAX as well keeps both the int32_t
    // size and the extra zero byte in range.
    if (length < 0 || length >= INT32_MAX || fseek(file.get(), 0, SEEK_SET) != 0)
        return nullptr;
    auto* bytes = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
    if (!bytes)
        return nullptr;
    if (fread(bytes, 1, static_cast<size_t>(length), file.get()) != static_cast<size_t>(length))
    {
        free(bytes);
        return nullptr;
    }
    // The zero lets callers read the bytes as text. *size is set only after a full read, so every
    // failure leaves it 0.
    bytes[length] = '\0';
    *size = static_cast<int32_t>(length);
    return bytes;
}
